#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Tessarin {

// How well the built-in player plays. "expert" (the default) sees everything at
// once, steers onto the exact line and taps the wheel as its best slice comes;
// "person" has a person's limits, so the levels can be weighed against what a
// person gets out of them.
struct AutoplayProfile {
    std::string name = "expert";
    // Seconds between what it sees on the track and its finger acting on it.
    float reactionSeconds = 0;
    // Units of track it misjudges the line it steers for by, at most, either side;
    // a fresh misjudgement every `glanceSeconds`.
    float steeringError = 0;
    float glanceSeconds = 0.5f;
    // Taps the claim button at a moment drawn from the game's random numbers within
    // one turn of the wheel, instead of as the best slice comes.
    bool wheelAtRandom = false;

    static AutoplayProfile Expert();
    static AutoplayProfile Person();
    // The profile of that name, none for an unknown name.
    static std::optional<AutoplayProfile> Named(std::string_view name);
    // The names Named knows, for a command line's help.
    static const char* Names();
};

}  // namespace Tessarin
