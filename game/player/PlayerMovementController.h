#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Tools::Player {

enum class MoveTypes : int32_t { Swipe = 0, JoystickWalk = 1, JoystickFloat = 2 };

class PlayerMovementController : public engine::Component {
public:
    MoveTypes moveType = MoveTypes::Swipe;
    float speed = 10;
    float swipeClamp = 3;
    bool moveWithPhsyics = false;
    float rotationSpeed = 5;
    bool dieWithRagdoll = false;

    ENGINE_FIELDS(PlayerMovementController, moveType, speed, swipeClamp, moveWithPhsyics, rotationSpeed,
                  dieWithRagdoll)
};

}  // namespace Tessarin::Tools::Player
