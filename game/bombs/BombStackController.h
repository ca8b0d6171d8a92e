#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/bombs/BombController.h"

namespace Tessarin {

// The bombs waiting behind the character, and the launching cycle: every
// FireRate seconds the front bomb hops across the three platforms (whose card
// slots upgrade it) and is thrown, the others move up and a new one rises.
class BombStackController : public engine::Component {
public:
    static inline engine::Ref<BombStackController> Instance;

    std::vector<engine::Ref<engine::Transform>> bombSlots;
    engine::Ref<BombController> bombPrefab;
    std::vector<engine::Ref<engine::Transform>> platforms;
    std::vector<engine::Ref<BombController>> currentBombs;
    std::vector<engine::Ref<engine::GameObject>> bombs;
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
