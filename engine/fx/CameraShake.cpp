#include "engine/fx/CameraShake.h"

#include <cmath>
#include <numbers>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
constexpr float Tau = 2 * std::numbers::pi_v<float>;
// Two sines at unrelated rates per axis: smooth, and without a visible period.
float Noise(float t, float phase) {
    return 0.6f * std::sin(Tau * t + phase) + 0.4f * std::sin(Tau * 2.37f * t + 1.7f * phase);
}
// Spread over the circle by the golden ratio, so that no two shakes in a row look alike.
float PhaseOf(unsigned n) {
    float turns = static_cast<float>(n) * 0.618034f;
    return Tau * (turns - std::floor(turns));
}
}  // namespace

Camera* CameraShake::Lens() { return GetGameObject().GetComponent<Camera>(); }

void CameraShake::Shake(float strength, float seconds) {
    if (!(seconds > 0) || !(strength > 0)) return;
    shaking = true;
    strengthNow = strength;
    length = seconds;
    elapsed = 0;
    shakes += 3;
    phase = {PhaseOf(shakes), PhaseOf(shakes + 1), PhaseOf(shakes + 2)};
}

void CameraShake::LateUpdate() {
    if (!shaking) return;
    elapsed += Time::DeltaTime();
    if (elapsed >= length) return Settle();
    float fade = 1 - elapsed / length;
    float t = elapsed * frequency;
    Vector3 offset{Noise(t, phase.x), Noise(t, phase.y), Noise(t, phase.z) * 0.5f};
    if (Camera* lens = Lens()) lens->viewShake = offset * (strengthNow * fade);
}

void CameraShake::OnDisable() { Settle(); }

void CameraShake::Settle() {
    shaking = false;
    if (Camera* lens = Lens()) lens->viewShake = {0, 0, 0};
}

}  // namespace engine
