/*
 * Switches a cube between four states from four buttons. Awake checks the settings and refuses bad
 * ones; Start records the cube's rest pose, ties one state object to each button and enters the
 * rotate state. States call back into the machine, to ShowState when they begin and PutCubeAtRest
 * when they stop, so they share the recorded pose.
 */
#include "game/statedemo/CubeStateMachine.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/statedemo/FrenzyState.h"
#include "game/statedemo/MoveState.h"
#include "game/statedemo/RotateState.h"
#include "game/statedemo/ScaleState.h"

namespace Tessarin {

using namespace engine;

namespace {

bool Positive(float v) { return std::isfinite(v) && v > 0; }

// Gives the first problem found, or an empty string when the checks pass.
std::string Problem(const CubeStateMachine& m) {
    if (!m.cube || !m.cubeRenderer) return "\"cube\" and \"cubeRenderer\" must name the cube";
    if (!m.rotateButton || !m.scaleButton || !m.moveButton || !m.frenzyButton)
        return "\"rotateButton\", \"scaleButton\", \"moveButton\" and \"frenzyButton\" must all name buttons";
    if (!std::isfinite(m.degreesPerSecond)) return "\"degreesPerSecond\" must be a number";
    // At a pulse of 1 or more the cube would shrink through nothing and turn inside out.
    if (!(m.pulseAmount >= 0 && m.pulseAmount < 1)) return "\"pulseAmount\" must be at least 0 and below 1";
    if (!Positive(m.pulsePeriod) || !Positive(m.movePeriod)) return "\"pulsePeriod\" and \"movePeriod\" must be above 0";
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(m.moveDistance >= 0 && m.moveDistance <= 100)) return "\"moveDistance\" must be from 0 to 100";
    if (!(m.frenzyPace > 0 && m.frenzyPace <= 20)) return "\"frenzyPace\" must be above 0 and at most 20";
    if (!(m.frenzyShake >= 0 && m.frenzyShake <= 10)) return "\"frenzyShake\" must be from 0 to 10";
    return {};
}

}  // namespace

void CubeStateMachine::Awake() {
    std::string problem = Problem(*this);
    if (problem.empty()) return;
    SetEnabled(false);
    throw std::runtime_error("CubeStateMachine on \"" + GetGameObject().Name() + "\": " + problem);
}

void CubeStateMachine::Start() {
    // Recorded before ChangeState, since a running state may move the cube and PutCubeAtRest needs
    // the untouched pose.
    restPosition = cube->LocalPosition();
    restRotation = cube->LocalRotation();
    restScale = cube->LocalScale();
    auto rotate = std::make_shared<RotateState>(*this);
    Listen(*rotateButton, rotate);
    Listen(*scaleButton, std::make_shared<ScaleState>(*this));
    Listen(*moveButton, std::make_shared<MoveState>(*this));
    Listen(*frenzyButton, std::make_shared<FrenzyState>(*this));
    // This is the same object the rotate button holds, so pressing that button while it runs does
    // not restart it.
    ChangeState(rotate);
}

void CubeStateMachine::Listen(Button& button, std::shared_ptr<Tools::States::State> state) {
    // Pressing the button of the running state changes nothing: ChangeState ignores the current state.
    // The buttons may outlive the machine: the listener holds it by a checked reference.
    button.onClick.AddListener([self = Ref<CubeStateMachine>(this), state] {
        // The captured shared_ptr keeps the state alive and each press reuses it, which is why
        // CubeState::Begin resets the elapsed time.
        if (CubeStateMachine* machine = self.Get()) machine->ChangeState(state);
    });
}

void CubeStateMachine::PutCubeAtRest() {
    cube->SetLocalPositionAndRotation(restPosition, restRotation);
    cube->SetLocalScale(restScale);
}

float CubeStateMachine::Wave(float seconds, float period) {
    return std::sin(seconds / period * 2 * std::numbers::pi_v<float>);
}

void CubeStateMachine::Paint(const Color& color) { cubeRenderer->GetMaterial().color = color; }

void CubeStateMachine::ShowState(Button& active, const Color& color) {
    Paint(color);
    for (Button* b : {rotateButton.Get(), scaleButton.Get(), moveButton.Get(), frenzyButton.Get()}) {
        Graphic* g = b->targetGraphic ? b->targetGraphic.Get() : b->GetComponent<Graphic>();
        if (g) g->SetColor(b == &active ? color : idleButtonColor);
    }
    // The label is optional: Problem does not ask for it.
    if (stateText) stateText->SetText(CurrentStateName());
}

}  // namespace Tessarin
