#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "game/states/State.h"

namespace Tessarin::Tools::Player {

class PlayerMovementController;

// Joystick walking that drives the character's rigid body, so walls and other
// bodies stop it; its collider is solid while this mode runs.
class MoveWithJoystickRB : public States::State {
public:
    explicit MoveWithJoystickRB(PlayerMovementController& owner);

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnFixedUpdate() override;

    engine::Ref<PlayerMovementController> player;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Collider> playerCollider;
};

}  // namespace Tessarin::Tools::Player
