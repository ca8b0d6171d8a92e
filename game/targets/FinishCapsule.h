#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/TextMesh.h"

namespace Tessarin {

// One hit-point capsule of the finish zone. Bombs wear it down; at less than
// one hit point it vanishes and drops the money it held. The player touching
// it ends the level (the player's side does that).
class FinishCapsule : public engine::Component {
public:
    engine::Ref<engine::Collider> myCollider;
    engine::Ref<engine::GameObject> platformObject;
    engine::Ref<engine::GameObject> money;
    engine::Ref<engine::TextMesh> hpText;
    float totalHp = 0;
    float currentHp = 0;
    float shakingTimer = 0;
    float shakeRate = 0.15f;
    ENGINE_FIELDS(FinishCapsule, myCollider, platformObject, money, hpText, totalHp, currentHp, shakingTimer,
                  shakeRate)

    void Update() override;

    void SetDefaults(int hpVal);
    void HpReduce(float damage);
    void ShakeIt();
    void Explosion();
};

}  // namespace Tessarin
