/*
 * Keeps a list of playing voices and adds them together into the device's buffer, resampling each
 * clip to the output rate as it goes. The voice list, the output format and the next id are shared
 * between threads, so each method that touches them holds the one lock for its whole length.
 * SetOutput has to give a positive rate before Play accepts anything.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>

#include "engine/audio/AudioSettings.h"

namespace engine {

AudioMixer& AudioMixer::Get() {
    static AudioMixer mixer;
    return mixer;
}

void AudioMixer::SetOutput(int sampleRate, int ch) {
    std::lock_guard<std::mutex> g(lock);
    rate = sampleRate;
    channels = ch;
    // Without a device nothing would call Mix, so the voices would never advance or end.
    if (rate <= 0) voices.clear();
}

bool AudioMixer::HasOutput() const {
    std::lock_guard<std::mutex> g(lock);
    return rate > 0;
}

uint64_t AudioMixer::Play(AudioClipPtr clip, float volume, bool loop) {
    std::lock_guard<std::mutex> g(lock);
    // Refusing empty clips also protects Mix, which reads a sample right after rewinding a looping
    // voice.
    if (rate <= 0 || !clip || clip->samples.empty()) return 0;
    // Ids start at 1 and are not reused, so 0 can mean no voice and stopping an old id removes
    // nothing.
    uint64_t id = nextId++;
    voices.push_back({id, std::move(clip), 0.0, volume, loop});
    return id;
}

void AudioMixer::Stop(uint64_t voice) {
    std::lock_guard<std::mutex> g(lock);
    voices.erase(std::remove_if(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; }),
                 voices.end());
}

bool AudioMixer::IsPlaying(uint64_t voice) const {
    std::lock_guard<std::mutex> g(lock);
    return std::any_of(voices.begin(), voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void AudioMixer::Mix(float* out, int frames) {
    std::lock_guard<std::mutex> g(lock);
    // Voices are added onto the buffer, so it must start silent; it is also cleared when there is
    // no output.
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(std::max(channels, 1)), 0.0f);
    if (rate <= 0) return;
    float master = AudioSettings::MasterVolume();
    for (auto& v : voices) {
        const AudioClip& c = *v.clip;
        size_t length = c.samples.size() / static_cast<size_t>(c.channels);
        // Clip frames to advance per output frame. A 22050 Hz clip on a 44100 Hz device moves by
        // 0.5, so each of its frames is heard twice.
        double step = static_cast<double>(c.sampleRate) / rate;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(length)) {
                if (!v.loop) break;
                v.position = 0;
            }
            size_t i = static_cast<size_t>(v.position);
            for (int ch = 0; ch < channels; ++ch) {
                // A mono clip has only source channel 0, so both sides of a stereo output get the
                // same sample.
                int src = std::min(ch, c.channels - 1);
                out[f * channels + ch] += c.samples[i * static_cast<size_t>(c.channels) + static_cast<size_t>(src)] * v.volume * master;
            }
            v.position += step;
        }
    }
    // Finished voices leave here, which is what makes IsPlaying turn false for a sound that ran
    // out.
    voices.erase(std::remove_if(voices.begin(), voices.end(),
                                [](const Voice& v) {
                                    return !v.loop && v.position >= static_cast<double>(v.clip->samples.size() / static_cast<size_t>(v.clip->channels));
                                }),
                 voices.end());
    // Clamped after the sum, since voices can exceed full scale together: 0.8 + 0.7 is cut to 1.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
