#pragma once
// Tweens of transforms and of any value, run by the current runtime's TweenManager.
//
//   Tweens::MoveLocal(transform, {0, 0, 0}, 0.5f)
//       .SetEase(Ease::OutBack).SetDelay(0.5f).SetLoops(-1, LoopType::Yoyo)
//       .OnComplete([this] { Land(); });
//
// Every tween belongs to a target object (the transform for the transform
// tweens, the object passed first for the others) and ends when that object is
// destroyed. Start values are read when a tween starts, that is after its
// delay. The easing is DefaultEase (OutQuad) unless set; jumps and punches
// default to Linear. Durations are seconds of game time, or units (degrees for
// rotations) per second after SetSpeedBased().
#include <utility>

#include "engine/tween/TweenManager.h"

namespace engine {

class Transform;

namespace Tweens {

// The current runtime's manager; throws std::logic_error when none is installed.
TweenManager& Manager();

// ---- Transforms ------------------------------------------------------------------

TweenHandle Move(Transform& t, const Vector3& end, float duration);
TweenHandle MoveX(Transform& t, float end, float duration);
TweenHandle MoveY(Transform& t, float end, float duration);
TweenHandle MoveZ(Transform& t, float end, float duration);
TweenHandle MoveLocal(Transform& t, const Vector3& end, float duration);
TweenHandle MoveLocalX(Transform& t, float end, float duration);
TweenHandle MoveLocalY(Transform& t, float end, float duration);
TweenHandle MoveLocalZ(Transform& t, float end, float duration);

// Jumps `jumps` times on the way to `end`: horizontally at a constant rate,
// each jump an arc rising `jumpHeight` above the straight line; ends exactly on `end`.
TweenHandle Jump(Transform& t, const Vector3& end, float jumpHeight, int jumps, float duration);
TweenHandle JumpLocal(Transform& t, const Vector3& end, float jumpHeight, int jumps, float duration);

TweenHandle Rotate(Transform& t, const Vector3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
TweenHandle Rotate(Transform& t, const Quaternion& end, float duration);
TweenHandle RotateLocal(Transform& t, const Vector3& eulerDegrees, float duration,
                        RotateMode mode = RotateMode::Fast);
TweenHandle RotateLocal(Transform& t, const Quaternion& end, float duration);
// Turns (the short way) until the forward axis points at the world point.
TweenHandle LookAt(Transform& t, const Vector3& worldPoint, float duration);

// A transform's scale is its local scale; ScaleLocal is the same tween.
TweenHandle Scale(Transform& t, const Vector3& end, float duration);
TweenHandle Scale(Transform& t, float uniformEnd, float duration);
inline TweenHandle ScaleLocal(Transform& t, const Vector3& end, float duration) { return Scale(t, end, duration); }
inline TweenHandle ScaleLocal(Transform& t, float uniformEnd, float duration) { return Scale(t, uniformEnd, duration); }

// Swings the local scale / local position by up to `punch` around the start and
// back: `vibrato` swings per second (at least one in all), `elasticity` 0..1 how
// far each swing passes back beyond the start. Ends exactly on the start.
TweenHandle PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10,
                          float elasticity = 1);

// ---- Any value through a getter and a setter ------------------------------------
// get: () -> T, set: (T) -> void, for T = float, Vector2, Vector3, Color or
// Quaternion (quaternions turn the short way). Captures of up to 24 bytes
// Setters keep captures of up to 16 bytes (two pointers) and getters up to 24
// bytes without a heap allocation.

template <class T, class G, class S>
TweenHandle ToValue(Object& target, G&& get, S&& set, const T& end, float duration) {
    float to[4] = {};
    tween_detail::Pack(end, to);
    return Manager().Create(
        tween_detail::KindOf<T>(), target, duration, to,
        [s = std::forward<S>(set)](const float* v) mutable { s(tween_detail::Unpack<T>(v)); },
        [g = std::forward<G>(get)](float* out) mutable { tween_detail::Pack(static_cast<T>(g()), out); });
}

template <class G, class S>
TweenHandle To(Object& target, G&& get, S&& set, float end, float duration) {
    return ToValue<float>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}
template <class G, class S>
TweenHandle To(Object& target, G&& get, S&& set, const Vector2& end, float duration) {
    return ToValue<Vector2>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}
template <class G, class S>
TweenHandle To(Object& target, G&& get, S&& set, const Vector3& end, float duration) {
    return ToValue<Vector3>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}
template <class G, class S>
TweenHandle To(Object& target, G&& get, S&& set, const Color& end, float duration) {
    return ToValue<Color>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}
template <class G, class S>
TweenHandle To(Object& target, G&& get, S&& set, const Quaternion& end, float duration) {
    return ToValue<Quaternion>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}

// A float from a given start value, no getter (e.g. a speed recovering from -15 to 2.5).
template <class S>
TweenHandle FromTo(Object& target, S&& set, float from, float to, float duration) {
    float end[4] = {to};
    float start[4] = {from};
    TweenHandle h = Manager().Create(tween_detail::Kind::Float, target, duration, end,
                                     [s = std::forward<S>(set)](const float* v) mutable { s(v[0]); });
    Manager().SetFrom(h, start);
    return h;
}

// ---- Named helpers for materials and user-interface elements --------------------
// The target is the material's renderer (or the UI element's component); the
// lambdas reach the property, e.g.
//   Tweens::ColorTo(renderer, [m] { return m->color; }, [m](Color c) { m->color = c; }, white, 0.1f);

template <class G, class S>
TweenHandle ColorTo(Object& target, G&& get, S&& set, const Color& end, float duration) {
    return ToValue<Color>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}
// Tweens only the alpha of a colour property; get/set work on the whole Color.
template <class G, class S>
TweenHandle FadeTo(Object& target, G&& get, S&& set, float alpha, float duration) {
    float to[4] = {0, 0, 0, alpha};
    return Manager().Create(
        tween_detail::Kind::ColorAlpha, target, duration, to,
        [s = std::forward<S>(set)](const float* v) mutable { s(tween_detail::Unpack<Color>(v)); },
        [g = std::forward<G>(get)](float* out) mutable { tween_detail::Pack(static_cast<Color>(g()), out); });
}
// An image's fill amount (0..1).
template <class G, class S>
TweenHandle FillAmountTo(Object& target, G&& get, S&& set, float end, float duration) {
    return ToValue<float>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}
// A rectangle's anchored position, in canvas units.
template <class G, class S>
TweenHandle AnchoredPositionTo(Object& target, G&& get, S&& set, const Vector2& end, float duration) {
    return ToValue<Vector2>(target, std::forward<G>(get), std::forward<S>(set), end, duration);
}

// ---- Stopping ----------------------------------------------------------------------

// Stops every tween of `target`; see TweenManager::Kill.
int Kill(const Object& target, bool complete = false);
bool IsTweening(const Object& target);

}  // namespace Tweens
}  // namespace engine
