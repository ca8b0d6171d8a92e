#pragma once
#include <cstdint>

namespace engine {

// The SDL sound device feeding the mixer. Opening can fail (no sound card, a
// headless machine); the game then runs silent. Opening also takes a while (a
// tenth of a second on a machine with no sound card), so it waits for Open(),
// which a game calls once its first frame is shown: the mixer takes sounds from
// the moment the device is made, and those started before it opens play from
// their start once it has.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Opens the device the first time; false when there is none (the waiting sounds are dropped).
    bool Open();
    bool IsOpen() const { return device != 0; }

private:
    uint32_t device = 0;
    bool tried = false;
};

}  // namespace engine
