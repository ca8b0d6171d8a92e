#pragma once
#include "engine/core/Ref.h"
#include "game/states/State.h"

namespace Tessarin {

class CubeStateMachine;

// Turns the cube about the vertical at the machine's degreesPerSecond, in its rotate colour.
// Stopping puts the cube back at rest, so the next state starts from there.
class RotateState : public Tools::States::State {
public:
    explicit RotateState(CubeStateMachine& owner) : machine(owner) {}

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    engine::Ref<CubeStateMachine> machine;
    float elapsed = 0;  // seconds of game time since this state started
};

}  // namespace Tessarin
