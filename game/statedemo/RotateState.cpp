/*
 * Rebuilds the turn from the total elapsed time at each update, so rounding doesn't pile up: at 90
 * degrees per second, two seconds give 180.
 */
#include "game/statedemo/RotateState.h"

#include "engine/core/Runtime.h"
#include "game/statedemo/CubeStateMachine.h"

namespace Tessarin {

using namespace engine;

void RotateState::OnStart() { Begin(*machine->rotateButton, machine->rotateColor); }

void RotateState::OnUpdate() {
    elapsed += Time::DeltaTime();
    Quaternion turn = EulerToQuaternion({0, machine->degreesPerSecond * elapsed, 0});
    machine->cube->SetLocalRotation(turn * machine->RestRotation());
}

}  // namespace Tessarin
