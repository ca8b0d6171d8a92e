#pragma once
#include <deque>

#include "game/autoplay/AutoplayProfile.h"

namespace Tessarin {

// The line the built-in player steers for, as its profile lets it judge it:
// what it wanted `reactionSeconds` ago (until then, the line it started on),
// off by a misjudgement drawn from the game's random numbers every
// `glanceSeconds`. With the expert profile it is the line wanted now.
class SteeringAim {
public:
    explicit SteeringAim(const AutoplayProfile& profile = {}) : profile(profile) {}

    // The line to steer for at game-clock second `now`, given the line wanted now.
    // Called once a frame, with `now` never going back.
    float Aim(double now, float wanted);

private:
    struct Seen {
        double at;
        float wanted;
    };
    float Judged(double now, float seen);

    AutoplayProfile profile;
    std::deque<Seen> seen;
    float acted = 0;  // the line acted on last, what the player started on before that
    double nextGlance = -1;
    float error = 0;
};

}  // namespace Tessarin
