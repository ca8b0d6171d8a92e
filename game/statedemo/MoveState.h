#pragma once
#include "engine/core/Ref.h"
#include "game/states/State.h"

namespace Tessarin {

class CubeStateMachine;

// Slides the cube from side to side by moveDistance every movePeriod, in its move colour.
// Stopping puts the cube back at rest, so the next state starts from there.
class MoveState : public Tools::States::State {
public:
    explicit MoveState(CubeStateMachine& owner) : machine(owner) {}

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    engine::Ref<CubeStateMachine> machine;
    float elapsed = 0;  // seconds of game time since this state started
};

}  // namespace Tessarin
