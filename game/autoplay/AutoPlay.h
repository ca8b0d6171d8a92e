#pragma once
#include "engine/core/Runtime.h"

namespace Tessarin {

// Plays the loaded level with the built-in player at 1/60 s frames until it
// ends, `maxSeconds` of game clock pass, or a stop signal arrives, and lets the
// win's effects and stored values settle. Returns true when the level was won.
bool PlayLevelToItsEnd(engine::Runtime& runtime, double maxSeconds);

}  // namespace Tessarin
