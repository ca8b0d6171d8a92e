/*
 * Multiplies the rest scale by one plus a sine of the elapsed time; a pulseAmount of 0.35 swings
 * the size between 0.65 and 1.35.
 */
#include "game/statedemo/ScaleState.h"

#include "engine/core/Runtime.h"
#include "game/statedemo/CubeStateMachine.h"

namespace Tessarin {

using namespace engine;

void ScaleState::OnStart() { Begin(*machine->scaleButton, machine->scaleColor); }

void ScaleState::OnUpdate() {
    elapsed += Time::DeltaTime();
    float wave = CubeStateMachine::Wave(elapsed, machine->pulsePeriod);
    machine->cube->SetLocalScale(machine->RestScale() * (1 + machine->pulseAmount * wave));
}

}  // namespace Tessarin
