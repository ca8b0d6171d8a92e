/*
 * Resets a state's clock and shows its button and colour through the machine on start, and returns
 * the cube to rest on stop.
 */
#include "game/statedemo/CubeState.h"

#include "game/statedemo/CubeStateMachine.h"

namespace Tessarin {

void CubeState::Begin(engine::Button& button, const engine::Color& color) {
    elapsed = 0;
    machine->ShowState(button, color);
}

void CubeState::OnStop() { machine->PutCubeAtRest(); }

}  // namespace Tessarin
