/*
 * Carries a bomb from the card slots that change it, through its flight, to the hit or landing
 * that ends it. Trigger contacts arrive in HandleTrigger, which picks the effect by the other
 * object's tag: platform slots feed ApplyStats, while targets take Damage and the bomb is used up.
 * Meanwhile Update watches a launched bomb for landing and for containers close by. IsLaunched
 * joins the two paths: landing clears it, and most target hits are ignored without it.
 */
#include "game/bombs/BombController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cards/CardController.h"
#include "game/cards/PickableCard.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/targets/ContainerController.h"
#include "game/targets/EnemyController.h"
#include "game/targets/FinishCapsule.h"
#include "engine/tween/Tweens.h"
#include "game/targets/TargetHolder.h"

namespace Tessarin {

using engine::GameObject;
using engine::Vector3;

namespace {
// A slot's tier picks the card kind's value from the game data's card tables.
float CardStat(CardUpgradeType kind, int tier) {
    // Tier lookups need the game data registered first; without it the bomb throws rather than
    // going on with a made-up value.
    if (!Main::CORE::DATA) throw engine::MissingReferenceError("no GameData registered in CORE");
    return Main::CORE::DATA->CardDatas[kind].Stat(tier);
}
}  // namespace

// Slots act in the order the bomb meets them, and that order changes the result: Damage 2 with
// POWER 3 and then DOUBLE gives 10, but DOUBLE first gives 7. Only POWER uses the power argument;
// DISTANCE and SIZE read their amount from the card tables by tier.
void BombController::ApplyStats(CardUpgradeType type, int tier, float power) {
    // Tier 3 shares the table entry of tier 2.
    if (tier == 3) tier = 2;
    switch (type) {
        case CardUpgradeType::POWER:
            Damage += power;
            EvolveTheBomb();
            break;
        case CardUpgradeType::DISTANCE: Distance += CardStat(CardUpgradeType::DISTANCE, tier); break;
        case CardUpgradeType::GUIDED: isGuided = true; break;
        case CardUpgradeType::DOUBLE:
            MakeItDouble();
            isDouble = true;
            Damage = 2 * Damage;
            break;
        case CardUpgradeType::SIZE:
            engine::Tweens::Scale(GetTransform(), CardStat(CardUpgradeType::SIZE, tier), 0.25f);
            break;
        default: break;
    }
}

// The new model takes over the old one's position, rotation and local scale, so the old one must
// stay alive until these are copied. With no old model it starts at the bomb's own pose. A hidden
// bomb's new model is hidden too, since its renderers come from the prefab and know nothing of the
// flag.
void BombController::SwapModel(const GameObject& model) {
    auto& me = GetTransform();
    GameObject* old = rocket.Get();
    Vector3 pos = old ? old->GetTransform().Position() : me.Position();
    engine::Quaternion rot = old ? old->GetTransform().Rotation() : me.Rotation();
    GameObject& fresh = GetScene().Instantiate(model, &me, pos, rot);
    if (old) fresh.GetTransform().SetLocalScale(old->GetTransform().LocalScale());
    rocket = fresh;
    if (!shown) ShowModel(fresh, false);
    if (old) GetScene().Destroy(*old);
}

// The flag is kept as well as applied, because SwapModel and MakeItDouble add models later that
// have to follow it.
void BombController::SetShown(bool on) {
    shown = on;
    ShowModel(GetGameObject(), on);
}

void BombController::ShowModel(GameObject& model, bool on) {
    for (auto* r : model.GetComponentsInChildren<engine::MeshRenderer>(true)) r->SetEnabled(on);
}

void BombController::UpgradeBomb(const GameObject& bomb, int bombLevel) {
    SwapModel(bomb);
    BombLevel = bombLevel;
}

void BombController::EvolveTheBomb() {
    if (IsEvolved) return;
    // This check must come before the index is worked out: size() - 1 on an empty list wraps to a
    // huge number and the clamp would no longer hold.
    if (evolvedBombs.empty()) throw engine::MissingReferenceError("BombController.evolvedBombs is empty");
    // Levels outside the list use its nearest end: with three models, level 5 picks index 2 and
    // level -1 picks index 0.
    size_t i = std::min(static_cast<size_t>(std::max(BombLevel, 0)), evolvedBombs.size() - 1);
    const auto& model = evolvedBombs[i];
    if (!model) throw engine::MissingReferenceError("evolved bomb model is not set");
    SwapModel(*model);
}

// The copy starts exactly over the original, then the two slide apart to local x -0.3 and 0.3 in a
// quarter of a second.
void BombController::MakeItDouble() {
    if (!rocket) throw engine::MissingReferenceError("BombController.rocket is not set");
    auto& r = rocket->GetTransform();
    GameObject& copy = GetScene().Instantiate(*rocket, &GetTransform());
    copy.GetTransform().SetLocalPositionAndRotation(r.LocalPosition(), r.LocalRotation());
    copy.GetTransform().SetLocalScale(r.LocalScale());
    if (!shown) ShowModel(copy, false);
    engine::Tweens::MoveLocalX(r, -0.3f, 0.25f);
    engine::Tweens::MoveLocalX(copy.GetTransform(), 0.3f, 0.25f);
}

void BombController::Nuke() {
    if (nuke) {
        auto& t = nuke->GetTransform();
        // Detached from the bomb but kept in place, the effect can play on after the bomb is
        // destroyed. Its rotation is then reset so the bomb's tumbling doesn't tilt it.
        t.SetParent(nullptr, true);
        t.SetRotation(engine::IdentityRotation());
        nuke->Play();
    }
    Main::CORE::FX->PlayAt(isDouble ? "OnHitHard" : "OnHit", GetTransform().Position());
}

namespace {
// A turn about the vertical that looks random but follows from where the crack lies: cracks in a row do not line
// up into a stripe, and the game's random source, which the run's play draws on, is left alone.
float CrackTurn(const Vector3& p) {
    float h = std::sin(p.x * 12.9898f + p.z * 78.233f) * 43758.547f;
    // Subtracting the floor leaves a fraction from 0 up to 1 even for negative h: -0.25 becomes
    // 0.75, a turn of 270 degrees.
    return 360.0f * (h - std::floor(h));
}
}  // namespace

void BombController::SpawnCrack() {
    if (!crackPrefab) return;
    Vector3 p = GetTransform().Position();
    // Keeps the whole width of the crack on the road: with a half width of 3 and a crack 2 wide,
    // reach is 2, so a bomb landing at x 2.6 leaves its crack at 2. A crack wider than the road is
    // centred.
    float reach = std::max(0.0f, roadHalfWidth - 0.5f * std::abs(crackPrefab->GetTransform().LocalScale().x));
    Vector3 at{std::clamp(p.x, -reach, reach), 0.3f, p.z};
    if (CrackLiesNear(at, crackSpacing)) return;
    cracks.emplace_back(GetScene().Instantiate(*crackPrefab, nullptr, at, engine::EulerToQuaternion({90, CrackTurn(p), 0})));
}

bool BombController::CrackLiesNear(const Vector3& p, float spacing) {
    // Destroyed cracks are dropped first, since the search below dereferences each entry that
    // remains.
    std::erase_if(cracks, [](const engine::Ref<GameObject>& c) { return !c; });
    // A spacing of zero or less turns the check off, so cracks may overlap.
    if (!(spacing > 0)) return false;
    return std::any_of(cracks.begin(), cracks.end(), [&](const engine::Ref<GameObject>& c) {
        return glm::length(c->GetTransform().Position() - p) < spacing;
    });
}

void BombController::Update() {
    if (!IsLaunched) return;
    CheckHeight();
    CheckContainers();
}

namespace {

// A thrown bomb turns half over about x on its way down. It counts as come down
// once it is low and within this many degrees of that half turn, that is, turned
// past about 143.6 degrees (a quaternion component of 0.95 about x).
bool UpsideDown(const engine::Quaternion& rotation) {
    static const engine::Quaternion halfTurn = engine::EulerToQuaternion({180, 0, 0});
    static const float tolerance = glm::degrees(2 * std::acos(0.95f));
    // The tolerance is about 36.4 degrees: a bomb turned 150 degrees about x is 30 away from the
    // half turn and counts, one turned 140 is 40 away and does not.
    return engine::Angle(rotation, halfTurn) < tolerance;
}

}  // namespace

void BombController::CheckHeight() {
    auto& t = GetTransform();
    if (t.Position().y >= 1.4f || !UpsideDown(t.Rotation())) return;
    Nuke();
    // Clearing this keeps the landing from repeating on the next frame, and later contacts with
    // cards, containers, enemies or the capsule do nothing.
    IsLaunched = false;
    SpawnCrack();
}

// Bends an unguided bomb down once, when the nearest container is less than 2 away. With no
// containers the distance stays infinite and the flight goes on unchanged.
void BombController::CheckContainers() {
    if (isGuided || !canCheck) return;
    if (!TargetHolder::Instance) return;
    const auto& containers = TargetHolder::Instance->containers;
    Vector3 me = GetTransform().Position();
    float best = std::numeric_limits<float>::infinity();
    for (const auto& c : containers)
        if (c) best = std::min(best, glm::length(c->Position() - me));
    if (!(best < 2)) return;
    auto& t = GetTransform();
    // The flight's tweens have to end before the new ones start, or both would drive the same
    // transform.
    engine::Tweens::Kill(t);
    // Being speed based, the 5 is units per second, not a duration: from (1, 1, 10) to (0, 0, 12)
    // is about 2.45 units, so roughly half a second.
    engine::Tweens::Move(t, {0, 0, me.z + 2}, 5).SetSpeedBased().SetEase(engine::Ease::Linear);
    engine::Tweens::Rotate(t, {180, 0, 0}, 0.25f);
    canCheck = false;
}

void BombController::Finish() {
    engine::Tweens::Kill(GetTransform());
    GetScene().Destroy(GetGameObject());
}

void BombController::OnTriggerEnter(engine::Collider& other) { HandleTrigger(other.GetGameObject()); }

// Platform slots and the transition phase act on a bomb whether or not it is launched; the other
// targets need a launched one. Unlisted tags are ignored, but a listed target lacking its expected
// component throws.
void BombController::HandleTrigger(GameObject& other) {
    if (other.CompareTag("Platform")) {
        auto* slot = other.GetComponent<CardController>();
        if (!slot) throw engine::MissingReferenceError("card slot \"" + other.Name() + "\" has no CardController");
        ApplyStats(slot->myType, slot->tierNo, slot->myPower);
    } else if (other.CompareTag("InGameCard")) {
        if (!IsLaunched) return;
        auto* card = other.GetComponent<PickableCard>();
        if (!card) throw engine::MissingReferenceError("\"" + other.Name() + "\" has no PickableCard");
        card->IncreaseCardValue(Damage);
        Finish();
        Nuke();
    } else if (other.CompareTag("Container")) {
        if (!IsLaunched) return;
        auto* container = other.GetComponent<ContainerController>();
        if (!container) throw engine::MissingReferenceError("\"" + other.Name() + "\" has no ContainerController");
        container->TakeHit(Damage, GetTransform().Position());
        Nuke();
        Finish();
    } else if (other.CompareTag("Enemy")) {
        if (!IsLaunched) return;
        HitEnemy(other);
    } else if (other.CompareTag("TransitionPhase")) {
        Nuke();
        Finish();
    } else if (other.CompareTag("FinishCapsule")) {
        if (!IsLaunched) return;
        auto* capsule = other.GetComponent<FinishCapsule>();
        if (!capsule) throw engine::MissingReferenceError("\"" + other.Name() + "\" has no FinishCapsule");
        capsule->HpReduce(Damage);
        Nuke();
        Finish();
    }
}

// Damage goes only to the enemy struck; enemies caught within 2 units of it get Die() whatever the
// bomb's Damage.
void BombController::HitEnemy(GameObject& enemy) {
    auto* hitEnemy = enemy.GetComponent<EnemyController>();
    if (!hitEnemy) throw engine::MissingReferenceError("\"" + enemy.Name() + "\" has no EnemyController");
    hitEnemy->TakeHit(Damage);
    Nuke();
    Vector3 from = GetTransform().Position();
    for (GameObject* hit :
         engine::Physics::OverlapSphereObjects(enemy.GetTransform().Position(), 2, engine::Layers::Mask({"Enemy"}))) {
        // A fallen enemy's limbs lie on the enemy layer too; they belong to the enemy above them.
        if (auto* caught = hit->GetComponentInParent<EnemyController>()) caught->Die();
        for (engine::Rigidbody* body : hit->GetComponentsInChildren<engine::Rigidbody>(true)) {
            // Aiming at a point 5 above the body throws it mostly upward: a body level with the
            // bomb and 1 ahead gets an impulse of about 24.5 up and 4.9 forward.
            Vector3 d = body->GetTransform().Position() + Vector3{0, 5, 0} - from;
            float len = glm::length(d);
            // A zero length has no direction and would divide by zero.
            if (len < 1e-5f) continue;
            body->AddImpulse(d / len * 25.0f);
        }
    }
    Finish();
}

}  // namespace Tessarin
