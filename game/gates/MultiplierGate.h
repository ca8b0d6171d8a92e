#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ShortList.h"
#include "engine/paths/Path.h"
#include "engine/paths/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/render/PanelRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenManager.h"
#include "game/gates/PowerType.h"
#include "game/leveldata/ILevelObject.h"

namespace Tessarin::Gameplay::Gate {

// A panel across the track with a signed number and a power. Bombs thrown into
// it raise the number by their damage; the runner who passes through gets the
// number as fire rate or range, and the gate sinks into the road together with
// every gate standing beside it. A wooden-locked gate is barred by planks: each
// bomb is one hit, planks fall as hits add up, and it opens after enough hits.
// Its moving part can sway sideways or travel along the gate's path while the
// runner is near.
//
// The gate object holds this component and a kinematic body, so that the
// trigger on the moving part (a child) reports to it.
class MultiplierGate : public engine::Component, public Tools::LevelEditor::ILevelObject {
public:
    // The per-placement parameters of a gate in a level layout.
    struct PrefabData {
        PowerType Type = PowerType::FIRERATE;
        Gate::GateType GateType = Gate::GateType::BASIC;
        int32_t RequiredHitCount = 0;  // hits that open a wooden lock
        int32_t RequiredHitArc = 0;    // carried, not read
        bool IsWoodenLocked = false;
        float FireRate = 0;  // the number of a FIRERATE gate
        float Range = 0;     // the number of a RANGE gate
        bool canMove = false;
        bool isBezierMove = false;  // the moving part travels the path once the runner is near
        float MoveAmount = 0;       // sway amplitude in units
        float MoveTime = 0;         // the sway's phase is (seconds since start) / MoveTime radians
        bool isRightMove = false;   // the moving part sways along the gate's right axis while the runner is near
        bool isPingPong = false;    // path travel goes back and forth
        int32_t SplineType = 0;     // 0 Catmull-Rom, 1 B-spline, 2 Bezier, 3 linear
        std::vector<engine::PathPoint> splinePoints;  // the path, in the gate's space
        float moveDistance = 0;  // the runner this close to the moving part sets it going
        bool isEnter = false;    // carried, not read
        ENGINE_FIELDS(PrefabData, Type, GateType, RequiredHitCount, RequiredHitArc, IsWoodenLocked, FireRate, Range,
                      canMove, isBezierMove, MoveAmount, MoveTime, isRightMove, isPingPong, SplineType, splinePoints,
                      moveDistance, isEnter)
    };

    // The lock's progress track, in the pointer's parent's units, from shut to open.
    static constexpr float PointerTrackLength = 672;

    engine::Ref<engine::TextMesh> T_Level;
    engine::Ref<engine::TextMesh> T_Power;
    engine::Ref<engine::Collider> gateCollider;
    engine::Ref<engine::PanelRenderer> gateImage;
    std::vector<std::string> layer;  // layers searched for neighbouring gates when this one sinks
    engine::Color colorGreen, colorRed, colorGray;
    engine::Color outlineGreen, outlineRed, outlineGray, outlineFullGray;
    engine::Color fullGray;
    engine::Ref<engine::ParticleSystem> healParticle;
    engine::Ref<engine::GameObject> woodenParent;
    engine::Ref<engine::Transform> gateTransform;
    engine::Ref<engine::Transform> pointer;
    engine::Ref<engine::PanelRenderer> outline;  // the frame round the panel, in the outline colour
    engine::Ref<engine::Path> splineComputer;
    engine::Ref<engine::PathFollower> splineFollower;
    engine::Ref<engine::ParticleSystem> particle;
    engine::ShortList<engine::Ref<engine::GameObject>, 4> woodens;
    bool IsUnlocked = false;
    float particleTimer = 0;
    float particleRate = 0.2f;
    float gateArcCountTime = 0;
    float perWoodTotalDamage = 0;
    float woodDamageRatio = 0;
    float firstPointerPosition = 0;
    int32_t hitCounter = 0;
    float value = 0;
    float slideDownTime = 0.2f;
    // How tall the gate stands, in its own units: it sinks until that much of it is under the road.
    float sinkHeight = 1;
    engine::Vector3 initPos{0, 0, 0};
    PrefabData Data;
    ENGINE_FIELDS(MultiplierGate, T_Level, T_Power, gateCollider, gateImage, layer, colorGreen, colorRed, colorGray,
                  outlineGreen, outlineRed, outlineGray, outlineFullGray, fullGray, healParticle, woodenParent,
                  gateTransform, pointer, outline, splineComputer, splineFollower, particle, woodens, IsUnlocked,
                  particleTimer, particleRate, gateArcCountTime, perWoodTotalDamage, woodDamageRatio,
                  firstPointerPosition, hitCounter, value, slideDownTime, sinkHeight, initPos, Data)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The gates alive now, in the order they came to life (a level's, in its layout
    // order), so who looks over the gates needs no walk over the whole scene.
    static const std::vector<engine::Ref<MultiplierGate>>& Live() { return live; }

    void UpdateGate();
    void Unlock(float value);
    void UpdateGateValue(float _value);
    void SlideDown();
    void VisualFeedback();
    void PlayHealParticle();

    // True once the gate has started to sink; it takes no more bombs and gives nothing.
    bool IsSliding() const { return sliding; }
    // "5", "-3": the number as the gate shows it, rounded to a whole number.
    static std::string FormatNumber(float number);

    std::string SaveParameters() override;
    // Throws std::invalid_argument for a parameter that cannot work (a negative hit count, a number that is not
    // finite, a swaying gate with MoveTime 0, a curve kind or point kind out of range).
    void LoadParameters(const std::string& json) override;

private:
    void SetValue();
    void TakeBomb(engine::GameObject& bomb);
    void PassPlayer(engine::GameObject& runner);
    void DropPlank();
    void Move();
    void ApplyPath();
    uint32_t LayerMask() const;
    engine::Routine SlideDownCoroutune();

    engine::TweenHandle feedbackTween;
    static inline std::vector<engine::Ref<MultiplierGate>> live;
    bool sliding = false;
};

}  // namespace Tessarin::Gameplay::Gate

namespace Tessarin {
using Gameplay::Gate::MultiplierGate;
}
