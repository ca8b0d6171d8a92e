#include "game/core/TapToPlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"

namespace Tessarin::Main {

void TapToPlay::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) throw std::runtime_error("TapToPlay on \"" + GetGameObject().Name() + "\" needs a Button");
    button->onClick.AddListener(this, &TapToPlay::Play);
}

void TapToPlay::Update() {
    if (CORE::DATA && CORE::DATA->GameState() != GameStates::PreGame) GetGameObject().SetActive(false);
}

void TapToPlay::Play() {
    GetGameObject().SetActive(false);
    CORE::LEVELMANAGER->StartGame();
}

}  // namespace Tessarin::Main
