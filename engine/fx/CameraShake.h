#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/FeedbackTarget.h"

namespace engine {

// Shakes its object by offsetting the local position with smooth noise that
// fades out over the duration, then puts it back exactly where it was. Put it
// on the camera's own object below whatever moves the camera (a rig or a
// follow target), since it owns that local position while it shakes.
class CameraShake : public Component, public IFeedbackTarget {
public:
    float amplitude = 0.15f;  // largest offset, in units
    float duration = 0.3f;    // seconds of game time
    float frequency = 25;     // swings per second
    ENGINE_FIELDS(CameraShake, amplitude, duration, frequency)

    void PlayFeedback() override { Shake(amplitude, duration); }
    // A shake during a shake restarts the fade from the same rest position.
    void Shake(float strength, float seconds);
    bool IsShaking() const { return shaking; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Restore();

    bool shaking = false;
    Vector3 rest{0, 0, 0};
    Vector3 phase{0, 0, 0};
    float strengthNow = 0, length = 0, elapsed = 0;
};

}  // namespace engine
