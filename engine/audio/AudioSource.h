#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/fx/FeedbackTarget.h"

namespace engine {

// Plays a short sound clip (a WAV under the content folder) under the master volume.
class AudioSource : public Component, public IFeedbackTarget {
public:
    std::string clip;  // content path, "Sounds/Explosion"
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;
    ENGINE_FIELDS(AudioSource, clip, volume, loop, playOnAwake)
    // A clip that cannot be played is told when the content is read, not only
    // when (and if) a sound device first plays it.
    void CheckFields(FieldCheck& check);

    void OnEnable() override;
    void OnDisable() override { Stop(); }

    void Play();
    void Stop();
    bool IsPlaying() const;
    // Another clip over whatever plays now.
    void PlayOneShot(const std::string& clipPath, float volumeScale = 1);
    void PlayFeedback() override { Play(); }

private:
    uint64_t voice = 0;
};

}  // namespace engine
