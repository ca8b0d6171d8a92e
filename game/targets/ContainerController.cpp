/*
 * Takes a container from its placement to one of two ends. Start lists it with the TargetHolder
 * and copies its hit points; from then on Update compares its distance to the player and sinks it,
 * while TakeHit runs HandleHit, which knocks parts off and, once the hit points are used up,
 * destroys the container and pays. Both ends take it out of the holder. containerParts shrinks as
 * parts come off, but totalPieceCount keeps the starting count, on which each hit's share is
 * based.
 */
#include "game/targets/ContainerController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/content/Records.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TextMesh.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "engine/tween/Tweens.h"
#include "game/targets/TargetHolder.h"

namespace Tessarin {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Measured along z ahead of the player: with the player at z 20, a container starts to sink once
// its z is below 27.
constexpr float SinkDistance = 7;

// Up plus a random point in the unit sphere, made unit length (zero when degenerate).
Vector3 RandomUpward() {
    Vector3 v = engine::Vec3::Up + engine::Random::InsideUnitSphere();
    float len = glm::length(v);
    return len < 1e-5f ? Vector3{0, 0, 0} : v / len;
}

TargetHolder& Holder() {
    if (!TargetHolder::Instance) throw engine::MissingReferenceError("no TargetHolder in the scene");
    return *TargetHolder::Instance;
}

}  // namespace

int ContainerController::PartsForDamage(float damage, float health, int totalParts) {
    // For 3 damage on 10 health and 8 parts this is 2.4, rounded up to 3 parts. A health of 0
    // gives infinity or NaN, which counts as no parts.
    float q = damage / health * static_cast<float>(totalParts);
    if (!std::isfinite(q)) return 0;
    float c = std::ceil(q);
    if (c <= 0) return 0;
    // More than every part is the same as every part; keeps the cast defined.
    if (c >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int>(c);
}

std::string ContainerController::FormatHp(float hp) { return fmt::format("{}", hp); }

void ContainerController::Start() {
    totalPieceCount = static_cast<int32_t>(containerParts.size());
    currentHp = Data.Health;
    tagText->SetText(FormatHp(currentHp));
    TargetHolder& holder = Holder();
    holder.AddToList(GetTransform());
    holder.containers.emplace_back(GetTransform());
    ++Main::RunTally::containersPlaced;
    // Worth dereferences CORE::DATA, so without it the container is left out of the money on
    // offer.
    if (Main::CORE::DATA) Main::RunTally::moneyOnOffer.Add(Worth());
}

void ContainerController::Update() {
    if (sinking || !PlayerController::Instance) return;
    if (GetTransform().Position().z < PlayerController::Instance->GetTransform().Position().z + SinkDistance)
        StartSinking();
}

// The container leaves the target list at once, before the half-second delay and the half-second
// drop. The callback checks its reference because a hit may have destroyed the container in the
// meantime.
void ContainerController::StartSinking() {
    sinking = true;
    if (TargetHolder::Instance) TargetHolder::Instance->Forget(GetTransform());
    Ref<GameObject> self(GetGameObject());
    engine::Tweens::MoveY(GetTransform(), -2, 0.5f).SetDelay(0.5f).OnComplete([self] {
        if (!self) return;
        engine::Tweens::Kill(self->GetTransform());
        self->GetScene().Destroy(*self);
    });
}

void ContainerController::TakeHit(float damage, Vector3 pos) {
    // A failed hit is written to the log here, where the container is known,
    // and still reaches the caller.
    try {
        HandleHit(damage, pos);
    } catch (const std::exception& e) {
        engine::Debug::Log("Container hit failed on {}: {}", GetGameObject().Name(), e.what());
        throw;
    }
}

void ContainerController::HandleHit(float damage, Vector3 pos) {
    int n = PartsForDamage(damage, Data.Health, totalPieceCount);
    // A separate list is needed because KnockOff erases from containerParts while the loop below
    // runs.
    auto selected = SelectParts(n);
    auto& scene = GetScene();
    // A fraction releases one more tag: 2.5 damage gives three. A missing prefab throws here,
    // before any part or hit point is lost.
    for (int i = 0; static_cast<float>(i) < damage; ++i) {
        if (!tagPrefab) throw engine::MissingReferenceError("tagPrefab is not set");
        scene.Instantiate(*tagPrefab, nullptr, pos, engine::Random::RotationUniform());
    }
    for (auto& part : selected)
        if (part) KnockOff(*part);
    currentHp -= damage;
    tagText->SetText(FormatHp(currentHp));
    if (currentHp > 0) return;
    ++Main::RunTally::containersDestroyed;
    scene.Destroy(GetGameObject());
    Holder().Forget(GetTransform());
    Pay();
}

// Picks the n parts with the largest local z. Missing references sort last, and parts at equal z
// keep their list order. When n exceeds what is left, the whole list is returned.
std::vector<Ref<GameObject>> ContainerController::SelectParts(int n) const {
    std::vector<Ref<GameObject>> order(containerParts.begin(), containerParts.end());
    std::stable_sort(order.begin(), order.end(), [](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        float za = a ? a->GetTransform().LocalPosition().z : -std::numeric_limits<float>::infinity();
        float zb = b ? b->GetTransform().LocalPosition().z : -std::numeric_limits<float>::infinity();
        return za > zb;
    });
    // Checked before the cast below, where a negative n would turn into a huge size.
    if (n <= 0) return {};
    if (static_cast<size_t>(n) < order.size()) order.resize(static_cast<size_t>(n));
    return order;
}

void ContainerController::KnockOff(GameObject& part) {
    for (auto* collider : part.GetComponents<engine::Collider>()) collider->SetEnabled(true);
    // Detached so that the part moves on its own and no longer follows a sinking container.
    part.GetTransform().SetParent(nullptr, true);
    if (auto* body = part.GetComponent<engine::Rigidbody>()) {
        body->SetKinematic(false);
        body->AddImpulse(RandomUpward() * 10.0f);
    }
    // Off the list at once, so a later hit cannot select the same part while it is still
    // shrinking.
    RemovePart(part);
    Ref<GameObject> p(part);
    engine::Tweens::Scale(part.GetTransform(), 0.01f, 1).SetDelay(0.8f).OnComplete([p] {
        if (p) p->GetScene().Destroy(*p);
    });
    // Explode searches the Piece layer, so it no longer finds this part.
    part.SetLayer(engine::Layers::NameToLayer("Default"));
}

// Matches by object identity and does nothing when the part is not listed. Explode relies on that,
// since its search can return pieces of other containers.
void ContainerController::RemovePart(const GameObject& part) {
    auto it = std::find_if(containerParts.begin(), containerParts.end(),
                           [&](const Ref<GameObject>& r) { return r.Get() == &part; });
    if (it != containerParts.end()) containerParts.erase(it);
}

// A drop of 5 at an income of 1.25 makes 62.5, which pays 62. CORE::DATA must be set before the
// call.
int ContainerController::Worth() {
    float income = Main::Services::GetFloat("INCOME", 1);
    // Cut to whole money once, after the product; a huge stored income stops at the money limit.
    float product = static_cast<float>(Main::CORE::DATA->InGameMoneyDrop) * income * 10.0f;
    return Main::GameData::MoneyAmount(std::trunc(product));
}

void ContainerController::Pay() {
    Main::GameData& data = *Main::CORE::DATA;
    // Computed once, so the balance and the run's tally get the same amount.
    int gain = Worth();
    data.AddMoney(gain);
    Main::RunTally::moneyEarned.Add(gain);
}

// Pushes every piece within 3 units, with half the impulse of KnockOff, and leaves hit points and
// money alone.
void ContainerController::Explode(Vector3 pos) {
    for (GameObject* go : engine::Physics::OverlapSphereObjects(pos, 3, engine::Layers::Mask({"Piece"}))) {
        if (auto* body = go->GetComponent<engine::Rigidbody>()) {
            body->SetKinematic(false);
            body->AddImpulse(RandomUpward() * 5.0f);
        }
        RemovePart(*go);
        engine::Tweens::Scale(go->GetTransform(), 0.01f, 1).SetDelay(1);
        go->SetLayer(engine::Layers::NameToLayer("Default"));
    }
}

std::string ContainerController::SaveParameters() {
    nlohmann::json j;
    j["Health"] = engine::detail::FloatJson(Data.Health);
    return j.dump(4);
}

// Only Data changes here. Start copies Health into currentHp, so parameters have to be loaded
// before it to set the starting hit points.
void ContainerController::LoadParameters(const std::string& json) {
    engine::Records::Overwrite(Data, json);
}

}  // namespace Tessarin
