#pragma once
#include "engine/core/Ref.h"
#include "game/states/State.h"

namespace Tessarin {

class CubeStateMachine;

// Everything at once and faster: the cube tumbles about two axes, pulses, darts
// from side to side and shakes, flashing between its frenzy colour and white.
// Stopping puts the cube back at rest, so the next state starts from there.
class FrenzyState : public Tools::States::State {
public:
    explicit FrenzyState(CubeStateMachine& owner) : machine(owner) {}

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    engine::Ref<CubeStateMachine> machine;
    float elapsed = 0;  // seconds of game time since this state started
};

}  // namespace Tessarin
