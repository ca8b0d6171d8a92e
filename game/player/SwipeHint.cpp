/*
 * Works out every frame, from the state of the game, whether the steering hint shows, and switches
 * its object only when that answer changes. While it shows, the hand is placed on a sine about the
 * position saved in Start, so Start has to run before the first swing. Without a hint object
 * nothing happens; without a hand the hint shows but does not swing.
 */
#include "game/player/SwipeHint.h"

#include <cmath>
#include <numbers>

#include "engine/core/Runtime.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

void SwipeHint::CheckFields(engine::FieldCheck& check) {
    if (!(std::isfinite(swingUnits) && std::abs(swingUnits) <= 2000)) {
        check.Warn("swingUnits", "must be a number of canvas units up to 2000; 110 is used");
        swingUnits = 110;
    }
    // Zero is refused because Swing divides by this value.
    if (!(std::isfinite(swingSeconds) && swingSeconds > 0 && swingSeconds <= 60)) {
        check.Warn("swingSeconds", "must be over 0 and up to 60 seconds; 1.4 is used");
        swingSeconds = 1.4f;
    }
}

void SwipeHint::Start() {
    if (hand) handRest = hand->AnchoredPosition();
    if (hint) hint->SetActive(false);
}

void SwipeHint::Update() {
    if (!hint) return;
    bool wanted = Wanted();
    if (hint->ActiveSelf() != wanted) hint->SetActive(wanted);
    if (wanted) Swing();
}

// Only the first level teaches it, and only while the runner is on its way: not before the start, not during a
// transition phase, not after the finish.
bool SwipeHint::Wanted() const {
    const Main::LevelManager* levels = Main::CORE::LEVELMANAGER.Get();
    if (!levels || levels->currentLevel != 0 || !levels->LoadError().empty()) return false;
    if (!Main::CORE::DATA || !Main::IsPlaying(Main::CORE::DATA->GameState())) return false;
    const PlayerController* runner = PlayerController::Instance.Get();
    if (!runner || !runner->canMove || !runner->movementController) return false;
    return !runner->movementController->HasSteered();
}

void SwipeHint::Swing() {
    if (!hand) return;
    swingTime += engine::Time::DeltaTime();
    // With 110 units and 1.4 seconds the hand is at +110 after 0.35 s, back at rest after 0.7 s
    // and at -110 after 1.05 s.
    float turn = 2 * std::numbers::pi_v<float> * swingTime / swingSeconds;
    hand->SetAnchoredPosition({handRest.x + swingUnits * std::sin(turn), handRest.y});
}

}  // namespace Tessarin::Tools::Player
