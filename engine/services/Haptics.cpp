/*
 * Keeps a process-wide switch and amplitude multiplier, and logs the pulses that pass both.
 */
#include "engine/services/Haptics.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"

namespace engine::Haptics {

namespace {
bool enabled = true;
float multiplier = 1;
}  // namespace

void SetEnabled(bool value) { enabled = value; }
bool Enabled() { return enabled; }
// A negative multiplier is stored as 0.
void SetAmplitudeMultiplier(float value) { multiplier = value < 0 ? 0 : value; }
float AmplitudeMultiplier() { return multiplier; }

bool Pulse(float amplitude, float seconds) {
    // An amplitude of 0.5 with a multiplier of 0 gives 0, so Pulse returns false.
    float scaled = Clamp01(amplitude * multiplier);
    if (!enabled || scaled <= 0 || seconds <= 0) return false;
    Debug::LogVerbose(fmt::format("haptics: pulse amplitude {:.2f} for {:.3f} s", scaled, seconds));
    return true;
}

}  // namespace engine::Haptics
