#include "game/autoplay/SteeringAim.h"

#include "engine/core/Random.h"

namespace Tessarin {

float SteeringAim::Aim(double now, float wanted) {
    if (profile.reactionSeconds <= 0) return Judged(now, wanted);
    seen.push_back({now, wanted});
    // The newest sight at least a reaction old is what the finger acts on now.
    while (!seen.empty() && seen.front().at + profile.reactionSeconds <= now + 1e-6) {
        acted = seen.front().wanted;
        seen.pop_front();
    }
    return Judged(now, acted);
}

float SteeringAim::Judged(double now, float seen) {
    if (profile.steeringError <= 0) return seen;
    if (now >= nextGlance) {
        error = engine::Random::Range(-profile.steeringError, profile.steeringError);
        nextGlance = now + profile.glanceSeconds;
    }
    return seen + error;
}

}  // namespace Tessarin
