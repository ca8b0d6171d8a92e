/*
 * Glides the character with the on-screen joystick, which is shown between OnStart and OnStop.
 * OnUpdate samples the stick and the frame time; Glide passes the stick's length to the animator,
 * turns the character, then moves it along the heading just set.
 */
#include "game/player/FloatWithJoystick.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

using namespace engine;

// rotationSpeed is copied here while speed is read through the controller, so a later change to
// the controller's rotationSpeed does not reach this state.
FloatWithJoystick::FloatWithJoystick(PlayerMovementController& owner)
    : player(owner), joystick(owner.joystick), animator(owner.animator), rotationSpeed(owner.rotationSpeed) {}

void FloatWithJoystick::OnStart() { joystick->GetGameObject().SetActive(true); }
void FloatWithJoystick::OnStop() { joystick->GetGameObject().SetActive(false); }

void FloatWithJoystick::OnUpdate() { Glide(joystick->Horizontal(), joystick->Vertical(), Time::DeltaTime()); }

void FloatWithJoystick::Glide(float h, float v, float dt) {
    float m = std::sqrt(h * h + v * v);
    if (auto* a = animator.Get()) a->SetFloat("Speed", m);
    if (m < DeadZone) return;
    float t = Clamp(dt * rotationSpeed, 0, 1);
    Transform& tr = player->GetTransform();
    Vector3 f = tr.Forward();
    Vector3 turned = f + (Vector3{h, 0, v} - f - f) * t;
    if (glm::length(turned) > 1e-6f) tr.SetForward(turned);  // a zero direction keeps the heading
    tr.SetPosition(tr.Position() + tr.Forward() * dt * player->speed * m);
}

}  // namespace Tessarin::Tools::Player
