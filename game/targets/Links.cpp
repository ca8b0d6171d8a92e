/*
 * Thin free functions pass calls from the gameplay components on to game data, the player, the
 * level manager, effects and physics. They keep no state of their own and look up the current
 * instance on each call. Missing game data, a missing label to write to, an unknown layer or a
 * bomb level outside the table raises an exception, while absent particles, animators and rigid
 * bodies are skipped.
 */
#include "game/targets/Links.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/core/Layers.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerController.h"

namespace Tessarin::Links {

namespace {
Main::GameData& Data() {
    if (!Main::CORE::DATA) throw engine::MissingReferenceError("no GameData registered in CORE");
    return *Main::CORE::DATA;
}
}  // namespace

void SetText(engine::TextMesh* label, const std::string& text) {
    if (!label) throw engine::MissingReferenceError("text label is not set");
    label->SetText(text);
}
// Reading a missing label gives an empty string, whereas SetText throws for one.
std::string GetText(const engine::TextMesh* label) { return label ? label->Text() : std::string(); }

void PlayFeedback(const std::string& name) { Main::CORE::FX->Play(name); }
void PlayParticles(engine::ParticleSystem* particles) {
    if (particles) particles->Play();
}
void FireAnimatorTrigger(engine::GameObject& root, const std::string& trigger) {
    if (auto* animator = root.GetComponentInChildren<engine::Animator>()) animator->SetTrigger(trigger);
}

int Money() { return Data().Money(); }
void SetMoney(int value) { Data().SetMoney(value); }
void SaveMoney() { Data().SaveMoney(); }
int InGameMoneyDrop() { return Data().InGameMoneyDrop; }
float BombDamage(int level) {
    const auto& damages = Data().BombDamages;
    // The negative test comes before the cast, which would turn -1 into a huge index. With three
    // entries, levels 0 to 2 pass and 3 throws.
    if (level < 0 || static_cast<size_t>(level) >= damages.size())
        throw std::out_of_range("GameData.BombDamages has no entry for bomb level " + std::to_string(level));
    return damages[static_cast<size_t>(level)];
}
// Callers ask this before the three getters below, which go straight through the instance.
bool HasPlayer() { return PlayerController::Instance.IsAlive(); }
engine::Vector3 PlayerPosition() { return PlayerController::Instance->GetTransform().Position(); }
float PlayerRange() { return PlayerController::Instance->Range(); }
float PlayerFireRate() { return PlayerController::Instance->FireRate(); }

bool HasLevelManager() { return Main::CORE::LEVELMANAGER.IsAlive(); }
engine::Event<>& OnLevelStart() { return Main::CORE::LEVELMANAGER->OnLevelStart; }
// The transition events are static members, so subscribing needs no living player, unlike
// OnLevelStart, which goes through the level manager.
engine::Event<>& OnTransitionStarted() { return PlayerController::OnTransitionStarted; }
engine::Event<>& OnTransitionEnded() { return PlayerController::OnTransitionEnded; }

void SetColliderEnabled(engine::GameObject& go, bool enabled) {
    // Switches the colliders on the object itself; those on its children keep their state.
    for (auto* c : go.GetComponents<engine::Collider>()) c->SetEnabled(enabled);
}
void SetKinematic(engine::GameObject& go, bool kinematic) {
    if (auto* body = go.GetComponent<engine::Rigidbody>()) body->SetKinematic(kinematic);
}
void AddImpulse(engine::GameObject& go, const engine::Vector3& impulse) {
    if (auto* body = go.GetComponent<engine::Rigidbody>()) body->AddImpulse(impulse);
}

std::vector<engine::GameObject*> BodiesIn(engine::GameObject& root) {
    std::vector<engine::GameObject*> out;
    for (auto* body : root.GetComponentsInChildren<engine::Rigidbody>(true)) out.push_back(&body->GetGameObject());
    return out;
}

std::vector<engine::GameObject*> OverlapSphere(const engine::Vector3& centre, float radius, const std::string& layer) {
    std::vector<engine::GameObject*> out;
    int index = engine::Layers::NameToLayer(layer);
    if (index < 0) throw std::invalid_argument("no physics layer named \"" + layer + "\"");
    // The query takes a bit mask, so layer index 3 becomes 8. A negative index has to be refused
    // before this shift.
    for (auto* c : engine::Physics::OverlapSphere(centre, radius, 1u << index)) {
        engine::GameObject* go = &c->GetGameObject();
        // An object with several colliders in the sphere is returned once, in the order first
        // found, so callers can apply an effect per object.
        if (std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
    }
    return out;
}

}  // namespace Tessarin::Links
