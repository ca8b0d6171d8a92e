#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/states/StateMachine.h"

namespace Tessarin::Tools::Player {

enum class MoveTypes : int32_t { Swipe = 0, JoystickWalk = 1, JoystickFloat = 2 };

// Owns the character's movement parameters and runs one movement mode at a time:
// swipe steering for the runner, or free walking / floating with the on-screen
// joystick. Its `speed` is also the runner's forward speed, which the player
// controller reads and rewrites.
class PlayerMovementController : public States::StateMachine {
public:
    MoveTypes moveType = MoveTypes::Swipe;
    float speed = 10;
    float swipeClamp = 3;
    bool moveWithPhsyics = false;
    float rotationSpeed = 5;
    bool dieWithRagdoll = false;
    engine::Ref<engine::GameObject> ragdoll;

    ENGINE_FIELDS(PlayerMovementController, moveType, speed, swipeClamp, moveWithPhsyics, rotationSpeed,
                  dieWithRagdoll, ragdoll)

    void Start() override;
    // Switches to the death state: an animation, or the ragdoll taking over.
    void Die();
};

}  // namespace Tessarin::Tools::Player
