#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>

namespace engine {

// Easing curves: each maps the fraction of a tween's time (0..1) to the fraction
// of its change. Every curve gives exactly 0 at 0 and exactly 1 at 1; the back
// curves leave 0..1 in between (they overshoot).
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InSine,
    OutSine,
    InOutSine,
};
ENGINE_ENUM_RANGE(Ease, Linear, InOutSine)

// The easing a tween gets when none is set: fast start, gentle arrival. Every
// place of the game that says "default easing" means this one.
inline constexpr Ease DefaultEase = Ease::OutQuad;



namespace ease_detail {
float EvaluateCurve(Ease ease, float t);
}

// The common curves inline (a frame evaluates one per running tween).
inline float Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InCubic: return t * t * t;
        default: return ease_detail::EvaluateCurve(ease, t);
    }
}

}  // namespace engine
