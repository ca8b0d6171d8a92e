/*
 * Walks the character with its rigid body switched on. OnStart makes the body dynamic and its
 * collider solid, and OnStop makes them kinematic and a trigger. OnFixedUpdate sets the velocity
 * from the stick, while OnUpdate runs the shared Walk step.
 */
#include "game/player/MoveWithJoystickRB.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/player/MoveWithJoystick.h"
#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

using namespace engine;

MoveWithJoystickRB::MoveWithJoystickRB(PlayerMovementController& owner)
    : player(owner),
      animator(owner.animator),
      joystick(owner.joystick),
      rb(owner.rb),
      playerCollider(owner.playerCollider) {}

void MoveWithJoystickRB::OnStart() {
    joystick->GetGameObject().SetActive(true);
    rb->SetKinematic(false);
    playerCollider->isTrigger = false;
}

void MoveWithJoystickRB::OnStop() {
    joystick->GetGameObject().SetActive(false);
    rb->SetKinematic(true);
    playerCollider->isTrigger = true;
}

void MoveWithJoystickRB::OnFixedUpdate() {
    float h = joystick->Horizontal(), v = joystick->Vertical();
    float s = player->speed;
    // Velocity is in units per second, so no frame time enters here; y is carried over so that
    // falling is not cancelled.
    rb->SetVelocity({h * s, rb->Velocity().y, v * s});
    if (auto* a = animator.Get()) a->SetFloat("Speed", std::sqrt(h * h + v * v));
}

void MoveWithJoystickRB::OnUpdate() {
    MoveWithJoystick::Walk(*player, animator.Get(), joystick->Horizontal(), joystick->Vertical(), Time::DeltaTime());
}

}  // namespace Tessarin::Tools::Player
