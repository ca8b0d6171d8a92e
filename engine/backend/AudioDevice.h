#pragma once
#include <cstdint>

namespace engine {

// The SDL sound device feeding the mixer. Opening can fail (no sound card, a
// headless machine); the game then runs silent.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    bool IsOpen() const { return device != 0; }

private:
    uint32_t device = 0;
};

}  // namespace engine
