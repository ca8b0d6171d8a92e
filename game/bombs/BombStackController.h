#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/ShortList.h"
#include "game/bombs/BombController.h"

namespace Tessarin {

// The bombs waiting behind the character, and the launching cycle: every
// FireRate seconds the front bomb hops across the three platforms (whose card
// slots upgrade it) and is thrown, the others move up and a new one rises.
class BombStackController : public engine::Component {
public:
    static inline engine::Ref<BombStackController> Instance;

    engine::ShortList<engine::Ref<engine::Transform>, 3> bombSlots;
    engine::Ref<BombController> bombPrefab;
    engine::ShortList<engine::Ref<engine::Transform>, 3> platforms;
    std::vector<engine::Ref<BombController>> currentBombs;
    engine::ShortList<engine::Ref<engine::GameObject>, 3> bombs;
    int32_t currentBombLevel = 0;
    engine::Ref<engine::ParticleSystem> particle;
    ENGINE_FIELDS(BombStackController, bombSlots, bombPrefab, platforms, currentBombs, bombs, currentBombLevel,
                  particle)

    void Awake() override { Instance = this; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void StartBombingSystem();
    void StopSystem();
    // When the transition phase begins.
    void HideHoppingBombs();
    void UpgradeAllBombs(bool save);
    void UpgradeBomb();

    void SpawnInitBombs();
    void SendFirstBomb();
    void CycleBombs();
    void SpawnNewBomb();

    // The first registered target less than `distance` ahead along z (only z counts;
    // targets behind pass too).
    static engine::Ref<engine::Transform> ChooseTarget(const std::vector<engine::Ref<engine::Transform>>& targets,
                                                       float fromZ, float distance);

private:
    engine::Routine Launching();
    BombController& MakeBomb();
    const engine::GameObject& Model(int level) const;
    // The stored "BombLevel" within the models and damages there are (warned of when outside).
    int StoredBombLevel() const;
    void Subscribe();
    void Unsubscribe();
    void Hop(BombController& bomb, int platform);
    void Throw(BombController& bomb);
    void FlyAt(BombController& bomb, engine::Ref<engine::Transform> target);
    void Bounce(int platform);

    bool subscribed = false;
    bool started = false;
};

}  // namespace Tessarin
