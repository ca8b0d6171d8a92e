#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/ShortList.h"
#include "game/player/PlayerMovementController.h"

namespace Tessarin::Main {
class LevelManager;
}

namespace Tessarin::Tools::Player {


// The running character: carries itself and the platform row forward, keeps the
// platforms trailing it sideways, owns the two firing numbers the bomb stack
// reads, and reacts to what it runs into on the track.
class PlayerController : public engine::Component {
public:
    static inline engine::Ref<PlayerController> Instance;
    static inline engine::Event<> OnTransitionStarted;
    static inline engine::Event<> OnTransitionEnded;
    static inline engine::Event<> TransitionWrapUp;

    static constexpr float NormalSpeed = 2.5f;

    engine::Ref<engine::Transform> platformParent;
    engine::ShortList<engine::Ref<engine::Transform>, 3> platforms;
    engine::Ref<PlayerMovementController> movementController;
    engine::Vector2 fireRateClampValues{0.2f, 3.0f};
    engine::Vector2 fireRangeClampValues{4.0f, 30.0f};
    engine::Ref<engine::Transform> gameplayCamera;

    engine::Ref<engine::GameObject> targetObstacleGO;
    bool canMove = false;
    int obstacleHitCounter = 0;

    ENGINE_FIELDS(PlayerController, platformParent, platforms, movementController, fireRateClampValues,
                  fireRangeClampValues, gameplayCamera)

    float FireRate() const { return fireRate; }
    void SetFireRate(float value);
    float Range() const { return range; }
    void SetRange(float value);

    void SpeedUp();
    void SetInitFireValues();
    void StartMovement();
    void IncreaseFireRate(float value);
    void IncreaseFireRange(float value);
    void FinishTransitionPhase();

    // How far platform i of n closes the gap to the character this frame.
    static float TrailFactor(float deltaTime, int platformCount, int index);

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Reactions to what enters or leaves the character's trigger volume.
    void HandleEnter(engine::GameObject& other);
    void HandleExit(engine::GameObject& other);

private:
    void MoveForward(float dt);
    void TrailPlatforms(float dt);
    void EnterTransitionPhase(engine::GameObject& zone);
    void ReachFinishCapsule(engine::GameObject& capsule);
    void CrossFinishLine();
    void PickUpMoney(engine::GameObject& pickup);
    void HitObstacle(engine::GameObject& obstacle);
    void SetTouchInput(bool on);
    void KnockBack();
    void SinkObstacle(engine::GameObject& obstacle);
    void ReleasePickupParticles(engine::GameObject& pickup);
    static bool SpaceKeyPressed();
    float Speed() const;
    void SetSpeed(float value);

    float fireRate = 1.5f;
    float range = 8.0f;
    // How far the character ran ahead of the platform row along z (units) when the phase stopped it; the
    // rig keeps it behind the row, so this is below zero. It goes back to that place when the phase ends.
    float leadOverRow = 0;
    engine::Ref<Main::LevelManager> levelStartSource;
};

}  // namespace Tessarin::Tools::Player

namespace Tessarin {
using Tools::Player::PlayerController;
}
