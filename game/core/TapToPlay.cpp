/*
 * Turns a click on its Button into the start of the level, or into a skip when the level has a
 * load error. Update checks the game state and the load error itself, so it needs no event from
 * whatever started the level.
 */
#include "game/core/TapToPlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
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
    if (!CORE::LEVELMANAGER || CORE::LEVELMANAGER->LoadError().empty()) return;
    // Compared first, so the label is set once and not on every update.
    if (auto* label = GetGameObject().GetComponentInChildren<engine::Text>(); label && label->GetText() != SkipLabel)
        label->SetText(SkipLabel);
}

void TapToPlay::Play() {
    LevelManager& levels = *CORE::LEVELMANAGER;
    // A level that could not be loaded is never played: the tap goes on to the next one.
    if (!levels.LoadError().empty()) return levels.SkipBrokenLevel();
    // Hidden before StartGame, so listeners of OnLevelStart already find the control gone.
    GetGameObject().SetActive(false);
    levels.StartGame();
}

}  // namespace Tessarin::Main
