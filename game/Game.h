#pragma once

namespace engine {
class Runtime;
}

namespace Tessarin {

// Makes every game component and data asset type known to content files (safe to call again).
void RegisterGameTypes();

// Registers every game component type and the game's scenes with the runtime.
void RegisterGame(engine::Runtime& runtime);

}  // namespace Tessarin
