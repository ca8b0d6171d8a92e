/*
 * Connects a component's fields to the shared mixer. The component remembers the id of one voice,
 * which Play replaces and Stop clears, while one-shots run without being remembered.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"

namespace engine {

void AudioSource::CheckFields(FieldCheck& check) {
    std::string problem = AudioClips::Problem(clip);
    if (!problem.empty()) check.Warn("clip", problem + "; it stays silent");
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    AudioMixer& mixer = AudioMixer::Get();
    if (!mixer.HasOutput()) return;  // no sound device: nothing to hear
    // Playing again restarts the sound instead of layering it.
    Stop();
    voice = mixer.Play(AudioClips::Load(clip), volume, loop);
}

void AudioSource::Stop() {
    if (voice) AudioMixer::Get().Stop(voice);
    voice = 0;
}

bool AudioSource::IsPlaying() const { return voice && AudioMixer::Get().IsPlaying(voice); }

void AudioSource::PlayOneShot(const std::string& clipPath, float volumeScale) {
    AudioMixer& mixer = AudioMixer::Get();
    if (!mixer.HasOutput()) return;
    // The id is dropped, so Stop and OnDisable do not cut a one-shot short.
    mixer.Play(AudioClips::Load(clipPath), volume * volumeScale, false);
}

}  // namespace engine
