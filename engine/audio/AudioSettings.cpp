#include "engine/audio/AudioSettings.h"

#include <atomic>

#include "engine/core/Math.h"

namespace engine::AudioSettings {

namespace {
// Atomic: an audio callback thread may read it while the game sets it.
std::atomic<float> masterVolume{1.0f};
}  // namespace

void SetMasterVolume(float volume) { masterVolume.store(Clamp01(volume), std::memory_order_relaxed); }
float MasterVolume() { return masterVolume.load(std::memory_order_relaxed); }

}  // namespace engine::AudioSettings
