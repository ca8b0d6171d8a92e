/*
 * Picks one movement state from moveType when the component starts and hands it to the state
 * machine; Die swaps in the death state the same way. The joystick states copy the references they
 * need in their constructors, so the joystick, animator and body must be set before Start.
 */
#include "game/player/PlayerMovementController.h"

#include <memory>

#include "game/player/Death.h"
#include "game/player/FloatWithJoystick.h"
#include "game/player/MoveWithJoystick.h"
#include "game/player/MoveWithJoystickRB.h"
#include "game/player/MoveWithSwipe.h"

namespace Tessarin::Tools::Player {

void PlayerMovementController::Start() {
    switch (moveType) {
        case MoveTypes::JoystickFloat: ChangeState(std::make_shared<FloatWithJoystick>(*this)); break;
        case MoveTypes::JoystickWalk:
            // moveWithPhsyics matters only for JoystickWalk.
            if (moveWithPhsyics) ChangeState(std::make_shared<MoveWithJoystickRB>(*this));
            else ChangeState(std::make_shared<MoveWithJoystick>(*this));
            break;
        case MoveTypes::Swipe: ChangeState(std::make_shared<MoveWithSwipe>(*this)); break;
        default: break;  // an unknown mode leaves the character without steering
    }
}

void PlayerMovementController::Die() { ChangeState(std::make_shared<Death>(*this)); }

}  // namespace Tessarin::Tools::Player
