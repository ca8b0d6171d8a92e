#include "game/autoplay/TapToStart.h"

#include "engine/input/Input.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"

namespace Tessarin {

void TapToStart::Update() {
    if (!Main::CORE::DATA || !Main::CORE::LEVELMANAGER) return;
    if (Main::CORE::DATA->GameState() != Main::GameStates::PreGame || !engine::Input::GetMouseButtonDown(0)) return;
    // The HUD's own play control takes taps that land on it.
    if (engine::Input::IsPointerOverUI()) return;
    Main::CORE::LEVELMANAGER->StartGame();
}

}  // namespace Tessarin
