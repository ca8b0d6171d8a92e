/*
 * Puts the run tutorial's machine into Walk at level starts. Start subscribes to the level manager
 * unless the tutorial is already finished, and OnDisable takes the subscription back.
 */
#include "game/cards/TutorialSM.h"

#include <memory>

#include "game/cards/TutorialStates.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"

namespace Tessarin::Tutorial {

void TutorialSM::Start() {
    // The flag is read only here: setting it later does not remove a subscription already made.
    if (Main::CORE::DATA && Main::CORE::DATA->TutorialFinished()) return;
    // Without a level flow (a preview scene) no level ever starts.
    if (auto* levels = Main::CORE::LEVELMANAGER.Get()) {
        levels->OnLevelStart.AddListener(this, &TutorialSM::BeginWalk);
        // Remembered because CORE may point to a newer manager by the time OnDisable removes the
        // listener.
        levelStartSource = levels;
    }
}

void TutorialSM::OnDisable() {
    if (auto* levels = levelStartSource.Get()) levels->OnLevelStart.RemoveListener(this, &TutorialSM::BeginWalk);
    levelStartSource.Reset();
    StateMachine::OnDisable();
}

void TutorialSM::BeginWalk() { ChangeState(std::make_shared<Walk>(*this)); }

}  // namespace Tessarin::Tutorial
