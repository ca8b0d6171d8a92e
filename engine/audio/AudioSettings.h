#pragma once

namespace engine {

// The master volume every sound is multiplied by, 0 (silent) to 1. The audio
// backend reads it when it mixes.
namespace AudioSettings {
void SetMasterVolume(float volume);  // clamped to 0..1
float MasterVolume();
}  // namespace AudioSettings

}  // namespace engine
