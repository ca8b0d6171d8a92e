#include "engine/audio/AudioSettings.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
// Read by the sound device's thread while the game sets it.
std::atomic<float> master{1.0f};
}  // namespace

float AudioSettings::MasterVolume() { return master.load(); }
void AudioSettings::SetMasterVolume(float volume) { master.store(std::clamp(volume, 0.0f, 1.0f)); }

}  // namespace engine
