#include "game/bombs/BombStackController.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animator.h"
#include "game/cards/ProgressBarController.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "engine/tween/Tweens.h"
#include "game/targets/TargetHolder.h"

namespace Tessarin {

using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
constexpr float HopSeconds = 0.5f;
constexpr float ThrowHeight = 3;
// Past its landing point a bomb still meets a target whose trigger reaches back
// towards it (a big crate's is a few units deep) or a bomb grown by size cards.
constexpr float ReachMargin = 5;
constexpr float GuidedSpeed = 20;
}  // namespace

void BombStackController::Start() {
    // A stored level out of range is put right once, here, so later reads need no warning.
    int level = StoredBombLevel();
    if (Main::Services::GetInt64("BombLevel", 0) != level) Main::Services::SetInt("BombLevel", level);
    SpawnInitBombs();
    started = true;
    Subscribe();
    currentBombLevel = StoredBombLevel();
}

int BombStackController::StoredBombLevel() const {
    size_t levels = std::min(bombs.size(), Main::CORE::DATA->BombDamages.size());
    return Main::Services::GetIntInRange("BombLevel", 0, 0, std::max(static_cast<int>(levels) - 1, 0));
}

// Subscriptions wait for Start, when every manager of the scene exists.
void BombStackController::OnEnable() {
    if (started) Subscribe();
}

void BombStackController::OnDisable() { Unsubscribe(); }

void BombStackController::Subscribe() {
    if (subscribed) return;
    subscribed = true;
    Main::CORE::LEVELMANAGER->OnLevelStart.AddListener(this, &BombStackController::StartBombingSystem);
    PlayerController::OnTransitionStarted.AddListener(this, &BombStackController::StopSystem);
    PlayerController::OnTransitionStarted.AddListener(this, &BombStackController::HideHoppingBombs);
    PlayerController::OnTransitionEnded.AddListener(this, &BombStackController::StartBombingSystem);
}

void BombStackController::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    // A level manager that is already gone took its listeners with it.
    if (Main::CORE::LEVELMANAGER)
        Main::CORE::LEVELMANAGER->OnLevelStart.RemoveListener(this, &BombStackController::StartBombingSystem);
    PlayerController::OnTransitionStarted.RemoveListener(this, &BombStackController::StopSystem);
    PlayerController::OnTransitionStarted.RemoveListener(this, &BombStackController::HideHoppingBombs);
    PlayerController::OnTransitionEnded.RemoveListener(this, &BombStackController::StartBombingSystem);
}

// Throws for a level outside the list or an empty entry instead of clamping, so a caller whose
// level can pass the last model has to clamp it first.
const GameObject& BombStackController::Model(int level) const {
    if (level < 0 || static_cast<size_t>(level) >= bombs.size() || !bombs[static_cast<size_t>(level)])
        throw engine::MissingReferenceError("BombStackController has no bomb model for level " +
                                            std::to_string(level));
    return *bombs[static_cast<size_t>(level)];
}

BombController& BombStackController::MakeBomb() {
    if (!bombPrefab) throw engine::MissingReferenceError("BombStackController.bombPrefab is not set");
    GameObject& go = GetScene().Instantiate(bombPrefab->GetGameObject(), &GetTransform());
    auto* bomb = go.GetComponent<BombController>();
    if (!bomb) throw engine::MissingReferenceError("the bomb template has no BombController");
    return *bomb;
}

void BombStackController::SpawnInitBombs() {
    int level = StoredBombLevel();
    for (auto& slot : bombSlots) {
        BombController& bomb = MakeBomb();
        bomb.GetTransform().SetLocalPosition(slot->LocalPosition());
        currentBombs.emplace_back(bomb);
        bomb.UpgradeBomb(Model(level), level);
        bomb.Damage = Main::CORE::DATA->BombDamage(level);
        bomb.Distance = PlayerController::Instance->Range();
    }
}

void BombStackController::StartBombingSystem() { StartRoutine(Launching()); }

// This ends only the launching rounds. Bombs already hopping or flying are moved by tweens and
// carry on.
void BombStackController::StopSystem() { StopAllRoutines(); }

// The bombs already on their way across the platforms finish their hops during the phase, but would lie on the
// platforms' cards and hide their text while the player reads and drags them: they go on unseen until thrown.
void BombStackController::HideHoppingBombs() {
    for (auto& platform : platforms) {
        if (!platform) continue;
        for (auto* bomb : platform->GetGameObject().GetComponentsInChildren<BombController>(true)) bomb->SetShown(false);
    }
}

engine::Routine BombStackController::Launching() {
    SendFirstBomb();
    CycleBombs();
    SpawnNewBomb();
    // The fire rate is read anew each round, so a gate taken now changes the wait from the next
    // round on. A value of 0.5 means two launches a second.
    co_await engine::WaitForSeconds(PlayerController::Instance->FireRate());
    StartBombingSystem();
}

void BombStackController::SendFirstBomb() {
    if (currentBombs.empty()) return;
    Ref<BombController> b = currentBombs.front();
    // The entry leaves the queue even when its bomb is gone, so a dead entry costs one round
    // without a launch.
    currentBombs.erase(currentBombs.begin());
    if (!b) return;
    if (platforms.size() < 3 || !platforms[0]) throw engine::MissingReferenceError("the bomb stack needs three platforms");
    Transform& t = b->GetTransform();
    // Reparenting keeps the world position, so the bomb jumps from where it is to the platform's
    // origin, local {0, 0, 0}.
    t.SetParent(platforms[0].Get(), true);
    Ref<BombStackController> self(this);
    // The callback holds Refs and tests both, because the stack or the bomb may be destroyed
    // during the hop; a transition trigger, for one, removes bombs that are not launched yet.
    engine::Tweens::JumpLocal(t, {0, 0, 0}, 1, 1, HopSeconds).OnComplete([self, b] {
        if (self && b) self->Hop(*b, 1);
    });
}

// Landed on platform `next - 1`: bounce it and hop on, or throw from the last one.
void BombStackController::Hop(BombController& bomb, int next) {
    Main::CORE::FX->Play("Light");
    Bounce(next - 1);
    // Colliders are switched on at the first landing, before the hops to the later platforms, so
    // the bomb can enter their card slots' triggers.
    if (next == 1)
        for (auto* collider : bomb.GetGameObject().GetComponents<engine::Collider>()) collider->SetEnabled(true);
    // next is 1 after landing on platforms[0] and 2 after platforms[1]; at 3 the bomb stands on
    // platforms[2], the last, and is thrown.
    if (next == 3) {
        ++Main::RunTally::bombsThrown;
        Throw(bomb);
        return;
    }
    Transform& t = bomb.GetTransform();
    t.SetParent(platforms[static_cast<size_t>(next)].Get(), true);
    Ref<BombStackController> self(this);
    Ref<BombController> b(bomb);
    engine::Tweens::JumpLocal(t, {0, 0, 0}, 1, 1, HopSeconds).OnComplete([self, b, next] {
        if (self && b) self->Hop(*b, next + 1);
    });
}

void BombStackController::Bounce(int platform) {
    auto& p = platforms[static_cast<size_t>(platform)];
    if (!p) return;
    if (auto* animator = p->GetGameObject().GetComponentInChildren<engine::Animator>()) animator->SetTrigger("Bounce");
}

void BombStackController::Throw(BombController& bomb) {
    bomb.SetShown(true);
    Transform& t = bomb.GetTransform();
    t.SetParent(nullptr, true);
    Vector3 pos = t.Position();
    // Whatever the bomb could land on or be guided to is awake before it flies, however
    // far the distance cards carry it past the level's wake distance.
    if (auto* levels = Main::CORE::LEVELMANAGER.Get()) levels->WakeUpTo(pos.z + bomb.Distance + ReachMargin);
    Ref<Transform> target;
    if (TargetHolder::Instance) target = ChooseTarget(TargetHolder::Instance->targets, pos.z, bomb.Distance);
    Ref<BombController> b(bomb);
    if (bomb.isGuided && target) {
        Ref<BombStackController> self(this);
        engine::Tweens::Jump(t, pos + Vector3{0, 1, 0}, 1, 1, HopSeconds).OnComplete([self, b, target] {
            if (self && b) self->FlyAt(*b, target);
        });
        return;
    }
    bomb.IsLaunched = true;
    engine::Tweens::Jump(t, pos + Vector3{0, 0, bomb.Distance}, ThrowHeight, 1, 1).OnComplete([b] {
        if (b) b->GetScene().Destroy(b->GetGameObject());
    });
    engine::Tweens::Rotate(t, {180, 0, 0}, 1);
}

// A guided bomb whose target vanished during its last hop has nothing to fly
// at; it carries on as an unguided bomb from where it is: the straight arc
// over its own distance, free to dive at a container it passes close to.
void BombStackController::FlyAt(BombController& bomb, Ref<Transform> target) {
    if (!target) {
        // Clearing the flag first keeps Throw from taking the guided branch again.
        bomb.isGuided = false;
        Throw(bomb);
        return;
    }
    Transform& t = bomb.GetTransform();
    Ref<BombController> b(bomb);
    // The target's position is read once, so the bomb flies to where the target was at this
    // moment. At 20 units a second, 10 units take half a second.
    engine::Tweens::Move(t, target->Position(), GuidedSpeed).SetSpeedBased().SetEase(engine::Ease::Linear).OnComplete([b] {
        if (b) b->GetScene().Destroy(b->GetGameObject());
    });
    engine::Tweens::LookAt(t, target->Position() - GetTransform().Position(), 0.25f);
    bomb.IsLaunched = true;
    // Walk hands its visitor const objects, so the cast is needed to tween their transforms.
    bomb.GetGameObject().Walk([](const GameObject& go) {
        engine::Tweens::Rotate(const_cast<Transform&>(go.GetTransform()), {90, 0, 0}, 0.25f);
        return true;
    });
}

// Takes the first match in list order, not the nearest. From z 10 with distance 8, a target at z
// 17.9 qualifies and one at 18 does not. An empty Ref means there is none.
Ref<Transform> BombStackController::ChooseTarget(const std::vector<Ref<Transform>>& targets, float fromZ,
                                                 float distance) {
    for (const auto& candidate : targets)
        if (candidate && candidate->Position().z - fromZ < distance) return candidate;
    return {};
}

// Runs after the front bomb has left the queue, so each remaining bomb moves one slot forward.
void BombStackController::CycleBombs() {
    for (size_t i = 0; i < currentBombs.size() && i < bombSlots.size(); ++i)
        if (currentBombs[i]) engine::Tweens::MoveLocal(currentBombs[i]->GetTransform(), bombSlots[i]->LocalPosition(), 0.5f);
}

void BombStackController::SpawnNewBomb() {
    if (bombSlots.empty() || bombs.empty()) return;
    BombController& bomb = MakeBomb();
    bomb.GetTransform().SetLocalPosition(bombSlots.back()->LocalPosition() + Vector3{0, -2, 0});
    engine::Tweens::MoveLocalY(bomb.GetTransform(), 0, 0.5f);
    int model = std::min(currentBombLevel, static_cast<int>(bombs.size()) - 1);
    bomb.UpgradeBomb(Model(model), currentBombLevel);
    bomb.Damage = Main::CORE::DATA->BombDamage(StoredBombLevel());
    bomb.Distance = PlayerController::Instance->Range();
    currentBombs.emplace_back(bomb);
}

void BombStackController::UpgradeAllBombs(bool save) {
    int last = static_cast<int>(bombs.size()) - 1;
    if (save) {
        int stored = std::min(StoredBombLevel() + 1, last);
        Main::Services::SetInt("BombLevel", stored);
        for (auto& b : currentBombs)
            if (b) b->UpgradeBomb(Model(stored), stored);
        ++currentBombLevel;
    } else {
        ++currentBombLevel;
        for (auto& b : currentBombs)
            if (b) b->UpgradeBomb(Model(std::min(currentBombLevel, last)), currentBombLevel);
    }
    if (particle) particle->Play();
    if (ProgressBarController::Instance) ProgressBarController::Instance->UpdateSprites(currentBombLevel);
}

void BombStackController::UpgradeBomb() {
    BombController* lowest = nullptr;
    for (auto& b : currentBombs)
        if (b && (!lowest || b->BombLevel < lowest->BombLevel)) lowest = b.Get();
    if (lowest) lowest->UpgradeBomb(Model(lowest->BombLevel), lowest->BombLevel);
}

}  // namespace Tessarin
