/*
 * Slides the cube along x by a sine of the elapsed time, added to the rest position rather than
 * the current one, so offsets don't accumulate.
 */
#include "game/statedemo/MoveState.h"

#include "engine/core/Runtime.h"
#include "game/statedemo/CubeStateMachine.h"

namespace Tessarin {

using namespace engine;

void MoveState::OnStart() { Begin(*machine->moveButton, machine->moveColor); }

void MoveState::OnUpdate() {
    elapsed += Time::DeltaTime();
    float wave = CubeStateMachine::Wave(elapsed, machine->movePeriod);
    machine->cube->SetLocalPosition(machine->RestPosition() + Vector3{machine->moveDistance * wave, 0, 0});
}

}  // namespace Tessarin
