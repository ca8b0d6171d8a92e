#pragma once
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "game/autoplay/AutoplayProfile.h"

namespace Tessarin {

// The built-in player's part on the win screen: it looks at the screen a
// moment, as a person reads what they earned, then watches the wheel and taps
// the claim button with the pointer as the best slice comes under the pointer
// (after one full turn without it, at once). A profile with `wheelAtRandom`
// taps at a moment drawn from the game's random numbers instead, within one
// turn of the wheel after reading, whatever slice is under the pointer then.
class WheelPlayer {
public:
    explicit WheelPlayer(const AutoplayProfile& profile = {}) : atRandom(profile.wheelAtRandom) {}

    // Call before each frame; true while the win screen is being played, when
    // the frame's input is this player's. False once the wheel has been claimed
    // (the next level is on its way) or when there is no wheel to claim.
    bool Feed(engine::Runtime& runtime, engine::Input& input);
    bool Claimed() const { return step == Step::Done; }
    // Seconds after the wheel showed that a random tap comes (none until drawn, or with no random tap).
    std::optional<double> TapMoment() const { return tapAfter; }

    // Seconds on the win screen before it reaches for the button.
    float readSeconds = 1.5f;

private:
    enum class Step { Waiting, Watching, Releasing, Done };
    bool PressWhenTheBestComes(engine::Input& input, double now);
    bool PressClaim(engine::Input& input);

    Step step = Step::Waiting;
    double shownAt = -1;
    float lastMultiplier = 0;
    engine::Vector2 at{0, 0};
    bool atRandom = false;
    std::optional<double> tapAfter;
};

}  // namespace Tessarin
