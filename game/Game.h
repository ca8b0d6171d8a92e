#pragma once

namespace engine {
class Runtime;
}

namespace Tessarin {

// Registers every game component type and the game's scenes with the runtime.
void RegisterGame(engine::Runtime& runtime);

}  // namespace Tessarin
