#include "engine/backend/AudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
void Callback(void*, Uint8* stream, int bytes) {
    AudioMixer::Get().Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}
}  // namespace

AudioDevice::AudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning("no sound: {}", SDL_GetError());
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = Callback;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device) {
        Debug::LogWarning("no sound device: {}", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    AudioMixer::Get().SetOutput(have.freq, 2);
    SDL_PauseAudioDevice(device, 0);
}

AudioDevice::~AudioDevice() {
    if (!device) return;
    SDL_CloseAudioDevice(device);
    AudioMixer::Get().SetOutput(0, 0);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace engine
