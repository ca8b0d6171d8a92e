#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/FeedbackTarget.h"

namespace engine {

class Camera;

// Shakes the picture of the camera on its own object with smooth noise that
// fades out over the duration, then leaves it still. It moves the camera's
// viewShake, never its transform: whatever places the camera (a rig, a
// camera brain) keeps doing so, and rays cast through the camera while it
// shakes are the same as without it.
class CameraShake : public Component, public IFeedbackTarget {
public:
    float amplitude = 0.15f;  // largest offset, in units
    float duration = 0.3f;    // seconds of game time
    float frequency = 25;     // swings per second
    ENGINE_FIELDS(CameraShake, amplitude, duration, frequency)

    void PlayFeedback() override { Shake(amplitude, duration); }
    // A shake during a shake restarts the fade.
    void Shake(float strength, float seconds);
    bool IsShaking() const { return shaking; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    Camera* Lens();
    void Settle();

    bool shaking = false;
    unsigned shakes = 0;  // picks each shake's phases: the game's random source is left alone
    Vector3 phase{0, 0, 0};
    float strengthNow = 0, length = 0, elapsed = 0;
};

}  // namespace engine
