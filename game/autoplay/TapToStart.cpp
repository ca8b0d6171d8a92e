#include "game/autoplay/TapToStart.h"

#include "engine/input/Input.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"

namespace Tessarin {

void TapToStart::Update() {
    if (!Main::CORE::DATA || !Main::CORE::LEVELMANAGER) return;
    Main::GameStates state = Main::CORE::DATA->GameState();
    if (state == Main::GameStates::Win && wonAt < 0) wonAt = engine::Time::Now();
    if (!engine::Input::GetMouseButtonDown(0)) return;
    if (state == Main::GameStates::PreGame) {
        // The HUD's own play control takes taps that land on it.
        if (engine::Input::IsPointerOverUI()) return;
        Main::CORE::LEVELMANAGER->StartGame();
        return;
    }
    if (state == Main::GameStates::Win && engine::Time::Now() - wonAt >= nextLevelDelay && Main::CORE::UI)
        Main::CORE::UI->ResetGame();
}

}  // namespace Tessarin
