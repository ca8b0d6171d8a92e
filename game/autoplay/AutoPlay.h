#pragma once
#include "engine/core/Runtime.h"

namespace Tessarin {

// Plays the loaded level with the built-in player at 1/60 s frames until it
// ends or `maxSeconds` pass, and makes the run report name the end state, the
// level, the money and the high score. Returns true when the level was won.
bool PlayLevelToItsEnd(engine::Runtime& runtime, double maxSeconds);

}  // namespace Tessarin
