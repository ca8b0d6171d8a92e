#pragma once
#include "engine/core/Ref.h"
#include "game/states/State.h"

namespace Tessarin {

class CubeStateMachine;

// Pulses the cube's size in and out by pulseAmount every pulsePeriod, in its scale colour.
// Stopping puts the cube back at rest, so the next state starts from there.
class ScaleState : public Tools::States::State {
public:
    explicit ScaleState(CubeStateMachine& owner) : machine(owner) {}

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    engine::Ref<CubeStateMachine> machine;
    float elapsed = 0;  // seconds of game time since this state started
};

}  // namespace Tessarin
