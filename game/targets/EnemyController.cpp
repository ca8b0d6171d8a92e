#include "game/targets/EnemyController.h"

#include <cmath>

#include "engine/content/Records.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "game/targets/TargetHolder.h"

namespace Tessarin {

using engine::AssetPtr;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Ref;

namespace {

Main::GameData& GameDataOf() {
    if (!Main::CORE::DATA) throw engine::MissingReferenceError("no GameData registered in CORE");
    return *Main::CORE::DATA;
}

bool InDescendants(const engine::Transform& node, const engine::Transform& root) {
    for (const engine::Transform* t = node.Parent(); t; t = t->Parent())
        if (t == &root) return true;
    return false;
}

}  // namespace

int32_t EnemyController::Pay(int32_t drop, float income) {
    return Main::GameData::MoneyAmount(static_cast<float>(drop) * std::trunc(income));
}

void EnemyController::Start() {
    currentHealth = Data.Health;
    LayRoute();
    ShareBodyMaterial();
    if (!TargetHolder::Instance) throw engine::MissingReferenceError("no TargetHolder in the scene");
    TargetHolder::Instance->AddToList(GetTransform());
    if (Main::CORE::DATA)
        Main::RunTally::moneyOnOffer.Add(Pay(Main::CORE::DATA->InGameMoneyDrop, Main::Services::GetFloat("INCOME", 1)));
}

// The route is laid out with the enemy; running it must not carry it along. It
// stays on the track, outside the level's own objects, and goes with the enemy.
void EnemyController::LayRoute() {
    engine::Path* path = follower ? follower->path.Get() : nullptr;
    if (!path || !InDescendants(path->GetTransform(), GetTransform())) return;
    path->GetTransform().SetParent(nullptr, true);
    route = path->GetGameObject();
}

void EnemyController::OnDestroy() {
    if (route) GetScene().Destroy(*route);
}

void EnemyController::ShareBodyMaterial() {
    if (!mr) return;
    const Material* worn = mr->SharedMaterial();
    body = mr->GetMaterials().front();
    for (auto* r : GetGameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r != mr.Get() && worn && r->SharedMaterial() == worn) r->SetSharedMaterial(body);
}

AssetPtr<Material> EnemyController::BodyMaterial() {
    if (!body) throw engine::MissingReferenceError("enemy \"" + GetGameObject().Name() + "\" has no body renderer (mr)");
    return body;
}

void EnemyController::Update() {
    if (!Main::CORE::DATA || !Main::IsPlaying(Main::CORE::DATA->GameState())) return;
    if (PlayerController::Instance) CheckPlayer();
}

void EnemyController::CheckPlayer() {
    float z = GetTransform().Position().z;
    float playerZ = PlayerController::Instance->GetTransform().Position().z;
    if (!isMoving && z - playerZ < RunDistance) {
        Move();
        isMoving = true;
    }
    // A dead enemy is already going; its ragdoll settles where it fell.
    if (!sinking && !isDead && z < playerZ + SinkDistance) StartSinking();
}

void EnemyController::Move() {
    // A dead enemy does not get up to run.
    if (!Data.CanMove || isDead) return;
    if (follower) follower->SetEnabled(true);
    if (anim) anim->SetTrigger("Running");
}

// It keeps running while it goes down: its route's follower leaves the height to the sinking.
void EnemyController::StartSinking() {
    sinking = true;
    if (TargetHolder::Instance) TargetHolder::Instance->Forget(GetTransform());
    Ref<EnemyController> self(this);
    engine::Tweens::MoveY(GetTransform(), -2, 0.5f).SetDelay(0.5f).OnComplete([self] {
        if (self) self->Remove();
    });
}

void EnemyController::TakeHit(float damage) {
    currentHealth -= damage;
    Flash();
    if (currentHealth <= 0 && !isDead) Die();
}

// White and back; the alpha is left to a fade that may be running.
void EnemyController::Flash() {
    AssetPtr<Material> m = BodyMaterial();
    engine::Tweens::ColorTo(
        *mr, [m] { return m->color; },
        [m](Color c) {
            c.a = m->color.a;
            m->color = c;
        },
        Color{1, 1, 1, 1}, 0.1f)
        .SetLoops(2, engine::LoopType::Yoyo);
}

void EnemyController::Die() {
    if (isDead) return;
    isDead = true;
    if (follower) follower->SetEnabled(false);
    if (anim) anim->SetEnabled(false);
    // Shot while sinking: it falls where it is instead of going on down.
    engine::Tweens::Kill(GetTransform());
    if (TargetHolder::Instance) TargetHolder::RemoveFirst(TargetHolder::Instance->targets, GetTransform());
    auto& data = GameDataOf();
    int32_t gain = Pay(data.InGameMoneyDrop, Main::Services::GetFloat("INCOME", 1));
    data.AddMoney(gain);
    Main::RunTally::moneyEarned.Add(gain);
    ++Main::RunTally::enemiesKilled;
    GoLimp();
    // The body no longer stops bombs: they fly on to what stands behind it, and the ragdoll settles.
    for (auto* c : GetGameObject().GetComponents<engine::Collider>())
        if (c->isTrigger) c->SetEnabled(false);
    FadeAway();
}

void EnemyController::GoLimp() {
    GameObject& go = GetGameObject();
    for (auto* b : go.GetComponentsInChildren<engine::Rigidbody>()) b->SetKinematic(false);
    for (auto* c : go.GetComponentsInChildren<engine::Collider>()) c->SetEnabled(true);
}

void EnemyController::FadeAway() {
    AssetPtr<Material> m = BodyMaterial();
    Ref<EnemyController> self(this);
    engine::Tweens::ColorTo(
        *mr, [m] { return m->color; }, [m](Color c) { m->color = c; }, Color{0.5f, 0.5f, 0.5f, 1}, 1)
        .OnComplete([self] {
            if (self) self->FadeOut();
        });
}

void EnemyController::FadeOut() {
    AssetPtr<Material> m = BodyMaterial();
    Ref<EnemyController> self(this);
    engine::Tweens::FadeTo(*mr, [m] { return m->color; }, [m](Color c) { m->color = c; }, 0, 1)
        .SetDelay(0.5f)
        .OnComplete([self] {
            if (self) self->Remove();
        });
}

void EnemyController::Remove() {
    engine::Tweens::Kill(GetTransform());
    GetScene().Destroy(GetGameObject());
}

std::string EnemyController::SaveParameters() { return engine::Records::Write(Data); }

void EnemyController::LoadParameters(const std::string& json) { engine::Records::Overwrite(Data, json); }

}  // namespace Tessarin
