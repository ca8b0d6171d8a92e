/*
 * Hits wear down a capsule's points and rewrite its label, while the platform's scale punch is
 * limited to one per shakeRate seconds by the clock that Update advances. At zero the capsule and
 * label are switched off and the money is set loose. SetDefaults has to come first, because the
 * points start at 0.
 */
#include "game/targets/FinishCapsule.h"

#include <fmt/format.h>

#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace Tessarin {

void FinishCapsule::Update() { shakingTimer += engine::Time::DeltaTime(); }

void FinishCapsule::SetDefaults(int hpVal) {
    totalHp = currentHp = static_cast<float>(hpVal);
    hpText->SetText(fmt::format("{}", engine::RoundToInt(totalHp)));
}

void FinishCapsule::HpReduce(float damage) {
    ShakeIt();
    // With 5 points, a hit of 4.2 leaves 0.8, which counts as 0 and sets off Explosion.
    currentHp -= damage;
    // A fractional remainder never keeps a capsule standing.
    if (currentHp < 1) currentHp = 0;
    hpText->SetText(fmt::format("{}", engine::RoundToInt(currentHp)));
    if (currentHp <= 0) Explosion();
}

void FinishCapsule::ShakeIt() {
    if (shakingTimer < shakeRate) return;
    shakingTimer = 0;
    if (!platformObject) throw engine::MissingReferenceError("FinishCapsule.platformObject is not set");
    auto& base = platformObject->GetTransform();
    // Stopping the running punch and resetting the scale keeps quick hits from adding up to a
    // lasting distortion.
    engine::Tweens::Kill(base);
    base.SetLocalScale({50, 50, 50});
    engine::Tweens::PunchScale(base, {4, 4, 4}, 0.2f, 10, 1);
}

void FinishCapsule::Explosion() {
    GetGameObject().SetActive(false);
    if (hpText) hpText->GetGameObject().SetActive(false);
    if (!money) return;
    money->GetTransform().SetParent(nullptr, true);
    if (auto* body = money->GetComponent<engine::Rigidbody>()) body->SetKinematic(false);
}

}  // namespace Tessarin
