#include "game/player/PlayerMovementController.h"

#include <memory>

#include "game/player/Death.h"
#include "game/player/MoveWithSwipe.h"

namespace Tessarin::Tools::Player {

void PlayerMovementController::Start() {
    switch (moveType) {
        case MoveTypes::Swipe: ChangeState(std::make_shared<MoveWithSwipe>(*this)); break;
        default: break;  // an unknown mode leaves the character without steering
    }
}

void PlayerMovementController::Die() { ChangeState(std::make_shared<Death>(*this)); }

}  // namespace Tessarin::Tools::Player
