#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/paths/PathFollower.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/leveldata/ILevelObject.h"

namespace Tessarin {

// A figure standing on the track. Once the character comes within 20 units it
// runs along its route at it; every bomb hit flashes it white and takes hit
// points, and at none left, or caught in a blast, it drops as a ragdoll, pays
// money, greys out, fades and is gone. One the character reaches unharmed
// sinks into the ground, still running, and knocks the character back if it
// gets to it first.
class EnemyController : public engine::Component, public Tools::LevelEditor::ILevelObject {
public:
    // The per-placement parameters of an enemy in a level layout.
    struct PrefabData {
        float Health = 3;
        bool CanMove = true;  // runs along its route once the character is near
        ENGINE_FIELDS(PrefabData, Health, CanMove)
        // An enemy with no hit points would fall to the first hit; the blast fells it anyway.
        void CheckFields(engine::FieldCheck& check) { check.Above("Health", Health, 0.0f, 1.0f); }
    };

    static constexpr float RunDistance = 20;
    static constexpr float SinkDistance = 4;

    float currentHealth = 0;
    // Switched off in the template; its path is the enemy's route, laid out as
    // a child of the enemy and left on the track when the enemy starts.
    engine::Ref<engine::PathFollower> follower;
    engine::Ref<engine::Animator> anim;
    // Every renderer of the figure that wears this one's material shares its
    // copy, so a flash or a fade shows on the whole figure.
    engine::Ref<engine::MeshRenderer> mr;
    bool isMoving = false;
    bool isDead = false;
    PrefabData Data;
    ENGINE_FIELDS(EnemyController, currentHealth, follower, anim, mr, isMoving, isDead, Data)

    float Health() const { return Data.Health; }
    void SetHealth(float value) { Data.Health = value; }
    bool CanMove() const { return Data.CanMove; }
    void SetCanMove(bool value) { Data.CanMove = value; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One bomb hit.
    void TakeHit(float damage);
    // Kills the enemy; safe to call again.
    void Die();
    // Starts the run if the enemy may move.
    void Move();
    // Passed by the character alive: going down unpaid.
    bool IsSinking() const { return sinking; }

    std::string SaveParameters() override;
    void LoadParameters(const std::string& json) override;

    // What a death pays: `drop` times the whole part of `income`, within the money limit.
    static int32_t Pay(int32_t drop, float income);

private:
    void LayRoute();
    void ShareBodyMaterial();
    void CheckPlayer();
    void StartSinking();
    void Flash();
    void GoLimp();
    void FadeAway();
    void FadeOut();
    void Remove();
    engine::AssetPtr<engine::Material> BodyMaterial();

    bool sinking = false;
    engine::AssetPtr<engine::Material> body;
    engine::Ref<engine::GameObject> route;
};

}  // namespace Tessarin
