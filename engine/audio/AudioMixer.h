#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

// The sounds playing now, mixed for the sound device under the master volume.
// The device's thread calls Mix; the game's thread starts and stops voices.
// Without a device (headless runs) nothing is kept: sounds are skipped.
class AudioMixer {
public:
    static AudioMixer& Get();

    void SetOutput(int sampleRate, int channels);  // 0 when the device closes
    bool HasOutput() const;

    // A voice id (0 when skipped).
    uint64_t Play(AudioClipPtr clip, float volume, bool loop);
    void Stop(uint64_t voice);
    bool IsPlaying(uint64_t voice) const;
    // Fills `frames` frames of interleaved output.
    void Mix(float* out, int frames);

private:
    struct Voice {
        uint64_t id;
        AudioClipPtr clip;
        double position;  // in clip frames
        float volume;
        bool loop;
    };
    mutable std::mutex lock;
    std::vector<Voice> voices;
    int rate = 0, channels = 0;
    uint64_t nextId = 1;
};

}  // namespace engine
