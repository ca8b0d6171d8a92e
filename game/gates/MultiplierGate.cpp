/*
 * Runs a gate from its loaded parameters to its sinking. Trigger contacts drive it: a bomb goes
 * through UpdateGateValue, which either counts a hit on the lock or raises the number, and the
 * runner goes through PassPlayer, which hands over the number and starts SlideDown. Data holds
 * what is saved, shown and given, while value decides the colour, so the two must change together.
 * Start derives the number, the looks and the hits per plank from Data, so parameters have to be
 * in place before it runs.
 */
#include "game/gates/MultiplierGate.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/content/Records.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/bombs/BombController.h"
#include "game/core/RunTally.h"
#include "game/player/PlayerController.h"

namespace Tessarin::Gameplay::Gate {

using engine::MissingReferenceError;
using engine::Vector3;

namespace {

void Require(bool ok, const std::string& problem) {
    if (!ok) throw std::invalid_argument("gate parameter " + problem);
}

void CheckParameters(const MultiplierGate::PrefabData& d) {
    Require(d.RequiredHitCount >= 0, "\"RequiredHitCount\" must be 0 or more");
    Require(std::isfinite(d.FireRate), "\"FireRate\" must be a finite number");
    Require(std::isfinite(d.Range), "\"Range\" must be a finite number");
    Require(std::isfinite(d.MoveAmount), "\"MoveAmount\" must be a finite number");
    Require(std::isfinite(d.MoveTime), "\"MoveTime\" must be a finite number");
    // MoveTime divides the clock in Move, so 0 is refused only where the sway uses it.
    Require(!d.isRightMove || d.MoveTime != 0, "\"MoveTime\" must not be 0 on a swaying gate (\"isRightMove\")");
    Require(std::isfinite(d.moveDistance), "\"moveDistance\" must be a finite number");
    Require(d.SplineType >= 0 && d.SplineType <= 3,
            "\"SplineType\" is " + std::to_string(d.SplineType) + ", not a curve kind (0 to 3)");
    for (size_t i = 0; i < d.splinePoints.size(); ++i) {
        const auto& p = d.splinePoints[i];
        std::string at = "\"splinePoints\"[" + std::to_string(i) + "]";
        Require(p.type >= 0 && p.type <= 2, at + " has point kind " + std::to_string(p.type) + ", not 0 to 2");
        for (const Vector3& v : {p.position, p.tangent, p.tangent2, p.normal})
            Require(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z), at + " holds a number that is not finite");
        Require(std::isfinite(p.size), at + " has a size that is not finite");
    }
}

}  // namespace

std::string MultiplierGate::FormatNumber(float number) {
    // Rounding first sends halves away from zero: 2.5 shows as 3, where the format alone would
    // give 2.
    float whole = std::round(number);
    // A number that rounds to nothing shows no sign.
    if (whole == 0) whole = 0;
    return fmt::format("{:.0f}", whole);
}

void MultiplierGate::OnEnable() { live.emplace_back(*this); }

void MultiplierGate::OnDisable() {
    auto it = std::find_if(live.begin(), live.end(), [this](const auto& g) { return g.Get() == this; });
    // Erasing in place keeps the order of the rest; a gate enabled again joins at the end.
    if (it != live.end()) live.erase(it);
}

void MultiplierGate::Awake() {
    if (!splineFollower) return;
    Vector3 rest = splineFollower->GetTransform().LocalPosition();
    // The sideways offset is dropped, so the sway is centred on local x 0 with the height and
    // depth kept.
    initPos = {0, rest.y, rest.z};
}

void MultiplierGate::Start() {
    // Kept once as the shut position, because Unlock measures from it and not from where a tween
    // has brought the pointer.
    if (pointer) firstPointerPosition = pointer->LocalPosition().x;
    SetValue();
    UpdateGate();
    if (woodenParent) woodenParent->SetActive(Data.IsWoodenLocked);
    float planks = static_cast<float>(woodens.size());
    // Hits per plank, never below 1: 10 hits on 4 planks give 2.5, and 3 hits on 4 planks give 1.
    woodDamageRatio = planks > 0 ? std::max(static_cast<float>(Data.RequiredHitCount) / planks, 1.0f) : 1.0f;
}

void MultiplierGate::SetValue() {
    // A DOUBLEHAND gate leaves value as it is.
    if (Data.Type == PowerType::FIRERATE) value = Data.FireRate;
    if (Data.Type == PowerType::RANGE) value = Data.Range;
}

void MultiplierGate::UpdateGate() {
    if (Data.Type != PowerType::DOUBLEHAND) {
        if (!T_Level || !T_Power) throw MissingReferenceError("gate \"" + GetGameObject().Name() + "\" has no number or power label");
        bool rate = Data.Type == PowerType::FIRERATE;
        T_Level->SetText(FormatNumber(rate ? Data.FireRate : Data.Range));
        T_Power->SetText(rate ? "FIRE RATE" : "FIRE RANGE");
    }
    IsUnlocked = Data.RequiredHitCount == 0 || hitCounter >= Data.RequiredHitCount;
    // Planks still barring the gate: as many as the hits it still needs, at most.
    int64_t barring = static_cast<int64_t>(Data.RequiredHitCount) - hitCounter;
    // With 2 hits required and 4 planks, only planks 0 and 1 show at Start. Once the hits are all
    // in, barring is 0 and every plank is hidden.
    for (size_t i = 0; i < woodens.size(); ++i)
        if (woodens[i]) woodens[i]->SetActive(static_cast<int64_t>(i) < barring);
    bool green = value >= 0;
    // The lock's grey wins over the sign, and a number of exactly 0 counts as green.
    if (gateImage) gateImage->SetColor(Data.IsWoodenLocked ? fullGray : green ? colorGreen : colorRed);
    if (outline) outline->SetColor(Data.IsWoodenLocked ? outlineFullGray : green ? outlineGreen : outlineRed);
    if (T_Level) T_Level->GetGameObject().SetActive(true);
}

void MultiplierGate::Update() {
    auto& player = PlayerController::Instance;
    if (player && splineFollower) {
        Vector3 mover = splineFollower->GetTransform().Position();
        // The distance is measured from the moving part, not the gate's root, so its own motion
        // can carry it in or out of reach; outside, the sway stops where it is.
        if (glm::length(mover - player->GetTransform().Position()) < Data.moveDistance) Move();
    }
    particleTimer += engine::Time::DeltaTime();
}

void MultiplierGate::Move() {
    auto& mover = splineFollower->GetTransform();
    if (Data.isRightMove) {
        // The gate's right axis in the world, used as it is in the moving part's own space.
        float sway = Data.MoveAmount * static_cast<float>(std::sin(engine::Time::Now() / Data.MoveTime));
        // Computed from initPos each frame, so no error builds up. The phase comes from the game
        // clock, so a gate the runner reaches late starts in mid-swing. A MoveAmount of 2 swings
        // between -2 and 2.
        mover.SetLocalPosition(initPos + sway * GetTransform().Right());
    }
    // Runs once, as an enabled follower skips it; the wrap mode is set before travel begins.
    if (Data.isBezierMove && !splineFollower->Enabled()) {
        if (Data.isPingPong) splineFollower->wrapMode = engine::WrapMode::PingPong;
        splineFollower->SetEnabled(true);
    }
}

void MultiplierGate::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.GetGameObject();
    if (go.GetComponent<BombController>()) return TakeBomb(go);
    if (go.CompareTag("Player")) PassPlayer(go);
}

void MultiplierGate::TakeBomb(engine::GameObject& go) {
    auto& bomb = *go.GetComponent<BombController>();
    // Must come before the gate's update only in looks, but Damage has to be read before the bomb
    // is destroyed below.
    PlayHealParticle();
    UpdateGateValue(bomb.Damage);
    bomb.Nuke();
    engine::Tweens::Kill(go.GetTransform());
    GetScene().Destroy(go);
}

void MultiplierGate::PassPlayer(engine::GameObject& runner) {
    // A locked or DOUBLEHAND gate is left standing: no gift, no tally, no sinking.
    if (Data.IsWoodenLocked || Data.Type == PowerType::DOUBLEHAND) return;
    // The character that carries the collider: its own object or the nearest one above it.
    auto* player = runner.GetComponentInParent<PlayerController>();
    if (!player) throw MissingReferenceError("\"" + runner.Name() + "\" ran through a gate but has no PlayerController");
    if (Data.Type == PowerType::RANGE) player->IncreaseFireRange(Data.Range);
    else player->IncreaseFireRate(Data.FireRate);
    // Only the gate touched is counted; neighbours sink through SlideDown without passing here.
    ++Main::RunTally::gatesPassed;
    SlideDown();
}

void MultiplierGate::PlayHealParticle() {
    // Update fills the timer, so bombs less than particleRate seconds apart share one burst.
    if (particleTimer < particleRate) return;
    if (healParticle) healParticle->Play();
    particleTimer = 0;
}

void MultiplierGate::UpdateGateValue(float _value) {
    // Damage is ignored while locked, and the bomb that opens the lock adds nothing to the number.
    if (Data.IsWoodenLocked) {
        Unlock(_value);
        VisualFeedback();
        return;
    }
    // The sum is written back to Data because the label and PassPlayer read it there. A -5 gate
    // hit for 5.9 becomes 0 and turns green.
    if (Data.Type != PowerType::DOUBLEHAND) {
        // Only whole points of damage count: 2.7 adds 2.
        value += std::trunc(_value);
        (Data.Type == PowerType::FIRERATE ? Data.FireRate : Data.Range) = value;
        VisualFeedback();
    }
    UpdateGate();
}

void MultiplierGate::Unlock(float) {
    ++hitCounter;
    perWoodTotalDamage += 1;
    if (Data.IsWoodenLocked && hitCounter <= Data.RequiredHitCount) {
        // At 2.5 hits per plank, the third hit gives floor(3 / 2.5) = 1 plank and leaves 0.5 over.
        // Carrying the rest makes four planks fall on hits 3, 5, 8 and 10.
        float due = std::floor(perWoodTotalDamage / woodDamageRatio);
        int falling = static_cast<int>(std::clamp(due, 0.0f, static_cast<float>(woodens.size())));
        for (int i = 0; i < falling; ++i) DropPlank();
        perWoodTotalDamage -= static_cast<float>(falling) * woodDamageRatio;
    }
    if (hitCounter >= Data.RequiredHitCount) {
        Data.IsWoodenLocked = false;
        // Held at the required count, so later arithmetic never sees more hits than the lock
        // needed.
        hitCounter = Data.RequiredHitCount;
        IsUnlocked = true;
        // The lock is already open; the half second lets the last planks fall before UpdateGate
        // hides them and changes the colours.
        Invoke([this] { UpdateGate(); }, 0.5f);
    }
    if (Data.IsWoodenLocked || !pointer) return;
    // A lock that needed no hits is as open as one whose hits are all in.
    float open = Data.RequiredHitCount > 0 ? static_cast<float>(hitCounter) / static_cast<float>(Data.RequiredHitCount) : 1.0f;
    engine::Tweens::MoveLocalX(*pointer, firstPointerPosition + open * PointerTrackLength, 0.2f);
}

void MultiplierGate::DropPlank() {
    for (auto& plank : woodens) {
        auto* body = plank ? plank->GetComponent<engine::Rigidbody>() : nullptr;
        // A kinematic body marks a plank still in place. Releasing it clears the mark, so the next
        // call takes the next plank in the list.
        if (!body || !body->IsKinematic()) continue;
        body->SetKinematic(false);
        // Toward the runner's side of the gate.
        body->AddForce({0, 0, -45}, engine::ForceMode::Force);
        return;
    }
}

void MultiplierGate::VisualFeedback() {
    // One punch at a time, so quick hits do not stack their scaling.
    if (feedbackTween.IsActive()) return;
    feedbackTween = engine::Tweens::PunchScale(GetTransform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1);
}

uint32_t MultiplierGate::LayerMask() const {
    uint32_t mask = 0;
    for (const std::string& name : layer) {
        int index = engine::Layers::NameToLayer(name);
        if (index < 0) throw std::invalid_argument("gate \"" + GetGameObject().Name() + "\" searches an unknown layer \"" + name + "\"");
        // Layers 3 and 5 give 8 + 32 = 40; an empty list gives 0.
        mask |= 1u << index;
    }
    return mask;
}

void MultiplierGate::SlideDown() {
    if (sliding) return;
    // Set before the search, since two gates within reach of each other would otherwise call
    // SlideDown back and forth without end.
    sliding = true;
    uint32_t mask = LayerMask();
    for (engine::Collider* c : engine::Physics::OverlapSphere(GetTransform().Position(), 6, mask)) {
        c->SetEnabled(false);
        auto* neighbour = c->GetGameObject().GetComponentInParent<MultiplierGate>();
        // Each neighbour searches around itself too, so a row of gates 5 units apart sinks as a
        // chain although the radius is 6.
        if (neighbour && neighbour != this) neighbour->SlideDown();
    }
    Data.canMove = false;
    StartRoutine(SlideDownCoroutune());
}

engine::Routine MultiplierGate::SlideDownCoroutune() {
    if (gateCollider) gateCollider->SetEnabled(false);
    auto& t = GetTransform();
    // With a scale of 2 and a sinkHeight of 1.5, the gate sinks until its y is -3 or lower.
    while (t.Position().y > -(t.LocalScale().y * sinkHeight)) {
        Vector3 p = t.Position();
        // slideDownTime is seconds per unit, not for the whole slide: 0.2 means 5 units a second,
        // so a taller gate takes longer.
        t.SetPosition({p.x, p.y - engine::Time::DeltaTime() / slideDownTime, p.z});
        co_await engine::WaitForEndOfFrame();
    }
    GetGameObject().SetActive(false);
}

void MultiplierGate::ApplyPath() {
    if (!splineComputer) return;
    splineComputer->SetPoints(Data.splinePoints);
    splineComputer->SetKind(static_cast<engine::PathKind>(Data.SplineType));
}

std::string MultiplierGate::SaveParameters() {
    // The path may have been changed on its component, so it is copied back into Data before
    // writing.
    if (splineComputer) {
        Data.SplineType = static_cast<int32_t>(splineComputer->kind);
        Data.splinePoints = splineComputer->points;
    }
    return engine::Records::Write(Data);
}

void MultiplierGate::LoadParameters(const std::string& json) {
    // Reading and checking use a copy, so a throw leaves Data and the path as they were.
    PrefabData read = Data;
    engine::Records::Overwrite(read, json);
    CheckParameters(read);
    Data = std::move(read);
    ApplyPath();
}

}  // namespace Tessarin::Gameplay::Gate
