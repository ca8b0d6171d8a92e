#pragma once

namespace engine {

// The game's master volume, 0 (silent) to 1 (full).
class AudioSettings {
public:
    static float MasterVolume();
    static void SetMasterVolume(float volume);
};

}  // namespace engine
