/*
 * Runs the mixer from SDL's audio callback. The constructor announces the output format, so sounds
 * can queue up before Open starts the callback. Each failure, like the destructor, sets the output
 * to zero, which empties the mixer.
 */
#include "engine/backend/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The device is opened with no changes allowed, so SDL converts to exactly this.
constexpr int Rate = 44100;
constexpr int Channels = 2;

void Callback(void*, Uint8* stream, int bytes) {
    // SDL counts bytes and the mixer counts frames: 4096 bytes / (2 * 4) = 512 frames.
    AudioMixer::Get().Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(Channels * sizeof(float)));
}
}  // namespace

AudioDevice::AudioDevice() { AudioMixer::Get().SetOutput(Rate, Channels); }

bool AudioDevice::Open() {
    // A failed attempt is not repeated; later calls just report the state.
    if (tried) return IsOpen();
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning("no sound: {}", SDL_GetError());
        AudioMixer::Get().SetOutput(0, 0);
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = Rate;
    want.format = AUDIO_F32SYS;
    want.channels = Channels;
    want.samples = 512;
    want.callback = Callback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Debug::LogWarning("no sound device: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        AudioMixer::Get().SetOutput(0, 0);
        return false;
    }
    // SDL opens devices paused, so the callback starts only here.
    SDL_PauseAudioDevice(device, 0);
    return true;
}

AudioDevice::~AudioDevice() {
    if (device) {
        // Closing stops the callback before the mixer loses its output.
        SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AudioMixer::Get().SetOutput(0, 0);
}

}  // namespace engine
