#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Math.h"
#include "game/states/State.h"

namespace engine {
class Button;
}

namespace Tessarin {

class CubeStateMachine;

// What the cube's states share: each counts its own time from its start, shows itself on the
// machine's buttons and cube, and puts the cube back at rest when it stops, so the next state
// starts from there.
class CubeState : public Tools::States::State {
public:
    explicit CubeState(CubeStateMachine& owner) : machine(owner) {}

    void OnStop() override;

protected:
    void Begin(engine::Button& button, const engine::Color& color);

    engine::Ref<CubeStateMachine> machine;
    float elapsed = 0;  // seconds of game time since this state started
};

}  // namespace Tessarin
