#pragma once
#include "engine/core/Ref.h"
#include "engine/input/Joystick.h"
#include "engine/render/Animator.h"
#include "game/states/State.h"

namespace Tessarin::Tools::Player {

class PlayerMovementController;

// Free walking on the ground plane with the on-screen joystick: the character
// faces where the stick points and moves that way at the controller's speed.
class MoveWithJoystick : public States::State {
public:
    explicit MoveWithJoystick(PlayerMovementController& owner);

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

    // Turn, move and animate for one frame from the stick's two axes.
    static void Walk(PlayerMovementController& player, engine::Animator* animator, float h, float v, float dt);

    engine::Ref<PlayerMovementController> player;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Joystick> joystick;
};

}  // namespace Tessarin::Tools::Player
