#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ShortList.h"
#include "engine/render/ParticleSystem.h"
#include "game/cards/CardUpgradeType.h"

namespace Tessarin {

// One bomb: its numbers (damage, throw distance, guided flag, model level),
// the card upgrades it picks up on the platforms, its visible model, and what
// it does to the first thing it touches in flight.
class BombController : public engine::Component {
public:
    float Damage = 1;
    float Distance = 8;
    bool isGuided = false;
    engine::Ref<engine::GameObject> rocket;
    engine::ShortList<engine::Ref<engine::GameObject>, 2> evolvedBombs;
    engine::Ref<engine::ParticleSystem> nuke;
    engine::Ref<engine::GameObject> crackPrefab;
    // Units either side of the centre line that the road covers: a crack is laid wholly inside them.
    float roadHalfWidth = 3.5f;
    // No crack is laid within this many units of one already lying there (0: every landing leaves one), so that
    // bombs coming down one after another in the runner's lane leave cracks, not a stripe.
    float crackSpacing = 0;
    int32_t BombLevel = 0;
    bool IsEvolved = false;
    bool IsLaunched = false;
    bool isDouble = false;
    bool canCheck = true;
    ENGINE_FIELDS(BombController, Damage, Distance, isGuided, rocket, evolvedBombs, nuke, crackPrefab, roadHalfWidth, crackSpacing, BombLevel,
                  IsEvolved, IsLaunched, isDouble, canCheck)

    void ApplyStats(CardUpgradeType type, int tier, float power);
    void EvolveTheBomb();
    void MakeItDouble();
    void UpgradeBomb(const engine::GameObject& bomb, int bombLevel);
    void Nuke();
    void SpawnCrack();
    void CheckHeight();
    void CheckContainers();
    // A hidden bomb keeps hopping and flies as before, only unseen; models it changes to stay hidden with it.
    void SetShown(bool on);
    bool Shown() const { return shown; }

    void Update() override;
    // The reaction to entering `other`'s trigger volume, by its tag.
    void HandleTrigger(engine::GameObject& other);
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void SwapModel(const engine::GameObject& model);
    static bool CrackLiesNear(const engine::Vector3& p, float spacing);

    // The cracks laid so far; a destroyed one reads as null and is dropped.
    static inline std::vector<engine::Ref<engine::GameObject>> cracks;
    void Finish();
    void HitEnemy(engine::GameObject& enemy);
    static void ShowModel(engine::GameObject& model, bool on);
    bool shown = true;
};

}  // namespace Tessarin
