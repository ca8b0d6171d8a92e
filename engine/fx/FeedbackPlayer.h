#pragma once
#include "engine/core/EnumRange.h"
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/CameraShake.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

enum class FeedbackKind : int {
    Play = 0,         // PlayFeedback() on `target` (a sound source, a particle system...)
    Haptics = 1,      // a vibration pulse of `amplitude` for `duration`
    CameraShake = 2,  // shake `target` (a CameraShake; the main camera's when unset) by `amplitude` for `duration`
    Flash = 3,        // light up the renderers of `target`'s object and below it (the subject played on when unset)
                      // towards white by `amplitude` (0 to 1), fading back over `duration`
};
ENGINE_ENUM_RANGE(FeedbackKind, Play, Flash)

// One step of a feedback sequence, `delay` seconds after Play().
struct FeedbackStep {
    FeedbackKind kind = FeedbackKind::Play;
    float delay = 0;
    Ref<Component> target;
    float amplitude = 0.5f;
    float duration = 0.1f;
    ENGINE_FIELDS(FeedbackStep, kind, delay, target, amplitude, duration)
};

// A named bundle of sound, particles, camera shake, flashes and haptics,
// configured in content. Play() runs every step from the start, each after its
// own delay (game time); playing again while steps are pending starts over.
// PlayAt first moves the player's object to a place, so that the particle
// systems below it burst there; PlayOn plays at an object, the subject, whose
// renderers the flash steps without a target light up.
class FeedbackPlayer : public Component {
public:
    std::vector<FeedbackStep> steps;
    ENGINE_FIELDS(FeedbackPlayer, steps)

    void Play();
    void PlayAt(const Vector3& place);
    void PlayOn(GameObject& subject);
    void Stop();
    bool IsPlaying() const { return playing; }
    // Renderers still lit by this player's last flash.
    bool IsFlashing() const { return !lit.empty(); }

    void Update() override;

private:
    void Start(GameObject* on);
    void RunDueSteps();
    void Run(const FeedbackStep& step, size_t index);
    void Flash(const FeedbackStep& step, size_t index);
    void FadeFlash(float dt);

    Ref<GameObject> subject;
    std::vector<bool> done;
    float elapsed = 0;
    bool playing = false;
    // The flash fades on every renderer it lit, from `flashStrength` to nothing over `flashLength` seconds.
    std::vector<Ref<MeshRenderer>> lit;
    float flashStrength = 0, flashLength = 0, flashElapsed = 0;
};

}  // namespace engine
