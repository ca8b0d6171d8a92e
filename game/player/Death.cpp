/*
 * Swaps the animated body for a ragdoll in OnStart and back again in OnStop, or just fires
 * animator triggers when dieWithRagdoll is off. The ragdoll's bodies are made kinematic at
 * construction and are let go only in OnStart, once the pose has been copied.
 */
#include "game/player/Death.h"

#include <vector>

#include "game/player/PlayerMovementController.h"

namespace Tessarin::Tools::Player {

using namespace engine;

namespace {
// Parts are paired by their place in this list alone, so the ragdoll must list its parts in the
// body's order; extra ones may only come at the end.
std::vector<Transform*> Hierarchy(GameObject& root) {
    std::vector<Transform*> out;
    root.Walk([&](const GameObject& go) {
        out.push_back(&const_cast<GameObject&>(go).GetTransform());
        return true;
    });
    return out;
}
}  // namespace

Death::Death(PlayerMovementController& owner) : player(owner) { ToggleRB(false); }

void Death::OnStart() {
    PlayerMovementController& p = *player;
    if (!p.dieWithRagdoll) {
        p.animator->SetTrigger("Die");
        return;
    }
    p.playerCollider->SetEnabled(false);
    if (p.moveWithPhsyics) p.rb->SetKinematic(true);
    GameObject& body = p.animator->GetGameObject();
    std::vector<Transform*> animated = Hierarchy(body);
    std::vector<Transform*> limbs = Hierarchy(*p.ragdoll);
    if (limbs.size() < animated.size())
        throw MissingReferenceError("ragdoll \"" + p.ragdoll->Name() + "\" has fewer parts than the body it replaces");
    // The ragdoll takes over exactly where the animated body is, limb by limb.
    for (size_t i = 0; i < animated.size(); ++i)
        limbs[i]->SetPositionAndRotation(animated[i]->Position(), animated[i]->Rotation());
    p.ragdoll->SetActive(true);
    body.SetActive(false);
    // Released last, so the physics takes over from the copied pose.
    ToggleRB(true);
}

void Death::OnStop() {
    PlayerMovementController& p = *player;
    if (!p.dieWithRagdoll) {
        p.animator->SetTrigger("Recover");
        return;
    }
    p.playerCollider->SetEnabled(true);
    if (p.moveWithPhsyics) p.rb->SetKinematic(false);
    ToggleRB(false);
    p.ragdoll->SetActive(false);
    // The body reappears where its own transform stands; the ragdoll's final pose is not copied
    // back.
    p.animator->GetGameObject().SetActive(true);
}

void Death::ToggleRB(bool toggle) {
    GameObject* ragdoll = player->ragdoll.Get();
    if (!ragdoll) return;  // a character that only plays its death animation
    for (Rigidbody* body : ragdoll->GetComponentsInChildren<Rigidbody>(true)) body->SetKinematic(!toggle);
}

}  // namespace Tessarin::Tools::Player
