/*
 * Displaces the object's local position each LateUpdate by noise that fades linearly, measured
 * from a rest position saved when the shake began. Running out of time and being disabled both end
 * in Restore(), which puts that position back.
 */
#include "engine/fx/CameraShake.h"

#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Two sines at unrelated rates per axis: smooth, and without a visible period.
float Noise(float t, float phase) {
    constexpr float tau = 2 * std::numbers::pi_v<float>;
    // The weights add up to 1, so the result stays within -1 and 1.
    return 0.6f * std::sin(tau * t + phase) + 0.4f * std::sin(tau * 2.37f * t + 1.7f * phase);
}
}  // namespace

void CameraShake::Shake(float strength, float seconds) {
    if (seconds <= 0 || strength <= 0) return;
    // During a shake the current position is already displaced, so saving it again would make the
    // object drift.
    if (!shaking) rest = GetTransform().LocalPosition();
    shaking = true;
    strengthNow = strength;
    length = seconds;
    elapsed = 0;
    phase = {Random::Range(0.0f, 6.28f), Random::Range(0.0f, 6.28f), Random::Range(0.0f, 6.28f)};
}

void CameraShake::LateUpdate() {
    if (!shaking) return;
    elapsed += Time::DeltaTime();
    if (elapsed >= length) {
        Restore();
        return;
    }
    // With length 0.3 and elapsed 0.15 the fade is 0.5, half the strength.
    float fade = 1 - elapsed / length;
    float t = elapsed * frequency;
    Vector3 offset{Noise(t, phase.x), Noise(t, phase.y), Noise(t, phase.z) * 0.5f};
    GetTransform().SetLocalPosition(rest + offset * (strengthNow * fade));
}

void CameraShake::OnDisable() { Restore(); }

void CameraShake::Restore() {
    if (!shaking) return;
    shaking = false;
    GetTransform().SetLocalPosition(rest);
}

}  // namespace engine
