#pragma once
#include <functional>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/run/FrameInput.h"
#include "game/autoplay/AutoplayProfile.h"

namespace Tessarin {

class NothingToWin : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Runs one frame with the given input; the app's runs record each frame on the way.
using StepFrame = std::function<void(const engine::FrameInput&)>;

// Plays the loaded level with the built-in player at 1/60 s frames until it
// ends, `maxSeconds` of game clock pass, or a stop signal arrives, and lets the
// win's effects and stored values settle. Every frame, the settling ones too,
// goes through `step` (engine::StepWithInput when empty) with the input the
// player fed to the input module. With `shops` false the player buys nothing
// before the tap. `profile` sets how well it plays. Returns true when the level was
// won. Throws NothingToWin after the first frame when the scene has no level, or
// its level no finish zone.
bool PlayLevelToItsEnd(engine::Runtime& runtime, double maxSeconds, const StepFrame& step = {}, bool shops = true,
                       const AutoplayProfile& profile = {});

// After a won level: the built-in player claims the reward wheel with the
// pointer (WheelPlayer), which stores the money with the bonus and sends the
// game on to the next level. Feeds 1/60 s frames through `step` until the claim
// has been made, `maxSeconds` of game clock pass, or a stop signal arrives; the
// scene changes a moment after the last of them. Returns true when the wheel was claimed.
bool ClaimTheWheel(engine::Runtime& runtime, double maxSeconds, const StepFrame& step = {},
                   const AutoplayProfile& profile = {});

}  // namespace Tessarin
