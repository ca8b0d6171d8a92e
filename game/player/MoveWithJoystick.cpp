/*
 * Walks the character by setting its transform directly, with the joystick shown between OnStart
 * and OnStop. OnUpdate samples the stick and passes everything to Walk, which is static and keeps
 * no state, so another movement state can call it too.
 */
#include "game/player/MoveWithJoystick.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

using namespace engine;

MoveWithJoystick::MoveWithJoystick(PlayerMovementController& owner)
    : player(owner), animator(owner.animator), joystick(owner.joystick) {}

void MoveWithJoystick::OnStart() { joystick->GetGameObject().SetActive(true); }
void MoveWithJoystick::OnStop() { joystick->GetGameObject().SetActive(false); }

void MoveWithJoystick::OnUpdate() {
    Walk(*player, animator.Get(), joystick->Horizontal(), joystick->Vertical(), Time::DeltaTime());
}

void MoveWithJoystick::Walk(PlayerMovementController& player, Animator* animator, float h, float v, float dt) {
    Transform& t = player.GetTransform();
    Vector3 p = t.Position();
    t.LookAt({p.x + h, p.y, p.z + v});  // with the stick at rest the character keeps its heading
    // The push scales the step: h = 0.5 at speed 10 over 0.02 s moves 0.1 units.
    t.SetPosition(p + Vector3{h * player.speed * dt, 0, v * player.speed * dt});
    if (animator) animator->SetFloat("Speed", std::sqrt(h * h + v * v));
}

}  // namespace Tessarin::Tools::Player
