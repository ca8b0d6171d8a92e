#pragma once

namespace engine {

// Vibration pulses. A desktop has no motor: a pulse goes to the debug log at
// the verbose level, when haptics are enabled and the scaled amplitude is above 0.
namespace Haptics {
void SetEnabled(bool enabled);
bool Enabled();
// Scales every pulse's amplitude (the game sets 1 or 0 from its vibration setting).
void SetAmplitudeMultiplier(float multiplier);
float AmplitudeMultiplier();
// amplitude 0..1 before scaling; returns whether the pulse was played.
bool Pulse(float amplitude, float seconds);
}  // namespace Haptics

}  // namespace engine
