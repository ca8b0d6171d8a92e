#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/states/StateMachine.h"

namespace Tessarin::Tools::Player {

enum class MoveTypes : int32_t { Swipe = 0, JoystickWalk = 1, JoystickFloat = 2 };
ENGINE_ENUM_RANGE(MoveTypes, Swipe, JoystickFloat)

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
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> ragdoll;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Collider> playerCollider;

    ENGINE_FIELDS(PlayerMovementController, moveType, speed, swipeClamp, moveWithPhsyics, rotationSpeed,
                  dieWithRagdoll, animator, ragdoll, rb, joystick, playerCollider)

    void Start() override;
    // Whether the player has steered the character sideways yet in this run.
    bool HasSteered() const { return hasSteered; }
    void NoteSteer() { hasSteered = true; }
    // Switches to the death state: an animation, or the ragdoll taking over.
    void Die();

private:
    bool hasSteered = false;
};

}  // namespace Tessarin::Tools::Player
