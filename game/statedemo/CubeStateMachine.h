#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/states/StateMachine.h"

namespace Tessarin {

// The state-machine sample: a cube with four motions, one State each, and a
// button for each that switches the machine to it. The machine does nothing
// itself every frame: StateMachine hands Update to whichever state is current,
// and ChangeState stops the old one (which puts the cube back at rest) before
// it starts the new one (which paints the cube and its button in its colour).
class CubeStateMachine : public Tools::States::StateMachine {
public:
    engine::Ref<engine::Transform> cube;
    engine::Ref<engine::MeshRenderer> cubeRenderer;
    engine::Ref<engine::Button> rotateButton;
    engine::Ref<engine::Button> scaleButton;
    engine::Ref<engine::Button> moveButton;
    engine::Ref<engine::Button> frenzyButton;
    engine::Ref<engine::Text> stateText;
    float degreesPerSecond = 90;  // RotateState's turn about the vertical
    float pulseAmount = 0.35f;    // ScaleState grows and shrinks by this share of the size
    float pulsePeriod = 1.2f;     // seconds per pulse
    float moveDistance = 1.5f;    // MoveState slides this far to either side
    float movePeriod = 2.4f;      // seconds there and back
    float frenzyPace = 3;         // FrenzyState runs every motion this many times faster
    float frenzyShake = 0.12f;    // and shakes the cube by up to this much
    engine::Color rotateColor{0.25f, 0.55f, 1, 1};
    engine::Color scaleColor{0.3f, 0.85f, 0.4f, 1};
    engine::Color moveColor{1, 0.65f, 0.15f, 1};
    engine::Color frenzyColor{0.95f, 0.2f, 0.3f, 1};
    engine::Color idleButtonColor{0.2f, 0.22f, 0.3f, 0.85f};
    ENGINE_FIELDS(CubeStateMachine, cube, cubeRenderer, rotateButton, scaleButton, moveButton, frenzyButton,
                  stateText, degreesPerSecond, pulseAmount, pulsePeriod, moveDistance, movePeriod, frenzyPace,
                  frenzyShake, rotateColor, scaleColor, moveColor, frenzyColor, idleButtonColor)

    void Awake() override;
    void Start() override;

    // What the states share: the cube's resting placement, and showing which state runs.
    void PutCubeAtRest();
    void Paint(const engine::Color& color);
    void ShowState(engine::Button& button, const engine::Color& color);

    // A sine swing between -1 and 1 that repeats every `period` seconds.
    static float Wave(float seconds, float period);

    engine::Vector3 RestPosition() const { return restPosition; }
    engine::Quaternion RestRotation() const { return restRotation; }
    engine::Vector3 RestScale() const { return restScale; }

private:
    void Listen(engine::Button& button, std::shared_ptr<Tools::States::State> state);

    engine::Vector3 restPosition{0, 0, 0};
    engine::Quaternion restRotation{1, 0, 0, 0};
    engine::Vector3 restScale{1, 1, 1};
};

}  // namespace Tessarin
