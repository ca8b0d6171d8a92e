#pragma once
#include "engine/core/EnumRange.h"
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/CameraShake.h"

namespace engine {

enum class FeedbackKind : int {
    Play = 0,         // PlayFeedback() on `target` (a sound source, a particle system...)
    Haptics = 1,      // a vibration pulse of `amplitude` for `duration`
    CameraShake = 2,  // shake `target` (a CameraShake; the main camera's when unset) by `amplitude` for `duration`
};
ENGINE_ENUM_RANGE(FeedbackKind, Play, CameraShake)

// One step of a feedback sequence, `delay` seconds after Play().
struct FeedbackStep {
    FeedbackKind kind = FeedbackKind::Play;
    float delay = 0;
    Ref<Component> target;
    float amplitude = 0.5f;
    float duration = 0.1f;
    ENGINE_FIELDS(FeedbackStep, kind, delay, target, amplitude, duration)
};

// A named bundle of sound, particles, camera shake and haptics, configured in
// content. Play() runs every step from the start, each after its own delay
// (game time); playing again while steps are pending starts over.
class FeedbackPlayer : public Component {
public:
    std::vector<FeedbackStep> steps;
    ENGINE_FIELDS(FeedbackPlayer, steps)

    void Play();
    void Stop();
    bool IsPlaying() const { return playing; }

    void Update() override;

private:
    void Run(const FeedbackStep& step, size_t index);

    std::vector<bool> done;
    float elapsed = 0;
    bool playing = false;
};

}  // namespace engine
