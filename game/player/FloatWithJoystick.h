#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"
#include "engine/render/Animator.h"
#include "game/states/State.h"

namespace Tessarin::Tools::Player {

class PlayerMovementController;

// Gliding with the joystick: the character turns smoothly toward the stick and
// moves along its own heading, faster the further the stick is pushed.
class FloatWithJoystick : public States::State {
public:
    static constexpr float DeadZone = 0.05f;

    explicit FloatWithJoystick(PlayerMovementController& owner);

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

    // One frame of gliding from the stick's two axes.
    void Glide(float h, float v, float dt);

    engine::Ref<PlayerMovementController> player;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::Animator> animator;
    float rotationSpeed;
};

}  // namespace Tessarin::Tools::Player
