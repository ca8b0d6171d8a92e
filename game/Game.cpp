#include "game/Game.h"

#include "engine/core/Runtime.h"

namespace Tessarin {

void RegisterGame(engine::Runtime& runtime) {
    // The game scene has build index 1; until its content exists it is an empty scene.
    runtime.RegisterScene(1, "Game", [](engine::Scene&) {});
}

}  // namespace Tessarin
