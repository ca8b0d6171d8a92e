/*
 * Turns typed calls on a Transform into TweenManager::Create calls, each with a Kind and four
 * floats holding the end value. Neither setter nor getter is passed, so the kind alone tells the
 * manager what to read and write. The public functions choose the kind and tidy the arguments, the
 * helpers in the unnamed namespace pack them, and the handle comes back for chaining. Every path
 * goes through Manager(), so a TweenManager must be installed first.
 */
#include "engine/tween/Tweens.h"

#include <stdexcept>

#include "engine/core/Transform.h"

namespace engine::Tweens {

using tween_detail::Kind;
using tween_detail::Pack;

namespace {

// Create takes a bare pointer to floats and a Vector3 fills only three, so the zeroed array keeps
// the fourth defined.
TweenHandle Vec(Kind kind, Transform& t, const Vector3& v, float duration) {
    float to[4] = {};
    Pack(v, to);
    return Manager().Create(kind, t, duration, to);
}

// The end value sits in to[0] whichever axis is meant, and the axis travels as a float in p0:
// MoveY(t, 5, d) gives to = {5, 0, 0, 0} and p0 = 1.
TweenHandle Axis(Kind kind, Transform& t, int axis, float end, float duration) {
    float to[4] = {end};
    TweenHandle h = Manager().Create(kind, t, duration, to);
    Manager().SetParameters(h, static_cast<float>(axis), 0);
    return h;
}

TweenHandle Quat(Kind kind, Transform& t, const Quaternion& q, float duration) {
    float to[4] = {};
    Pack(q, to);
    return Manager().Create(kind, t, duration, to);
}

// The kind decides what p0 and p1 mean: height and count for jumps, vibrato and elasticity for
// punches.
TweenHandle Shaped(Kind kind, Transform& t, const Vector3& v, float p0, float p1, float duration) {
    TweenHandle h = Vec(kind, t, v, duration);
    Manager().SetParameters(h, p0, p1);
    return h;
}

}  // namespace

// Looked up on every call instead of cached, so it follows a change of the current runtime.
// Callers get a reference and need no null check.
TweenManager& Manager() {
    auto* m = Runtime::Current().Get<TweenManager>();
    if (!m) throw std::logic_error("no TweenManager in this runtime (engine::InstallSubsystems adds it)");
    return *m;
}

TweenHandle Move(Transform& t, const Vector3& end, float d) { return Vec(Kind::Position, t, end, d); }
TweenHandle MoveX(Transform& t, float end, float d) { return Axis(Kind::PositionAxis, t, 0, end, d); }
TweenHandle MoveY(Transform& t, float end, float d) { return Axis(Kind::PositionAxis, t, 1, end, d); }
TweenHandle MoveZ(Transform& t, float end, float d) { return Axis(Kind::PositionAxis, t, 2, end, d); }
TweenHandle MoveLocal(Transform& t, const Vector3& end, float d) { return Vec(Kind::LocalPosition, t, end, d); }
TweenHandle MoveLocalX(Transform& t, float end, float d) { return Axis(Kind::LocalPositionAxis, t, 0, end, d); }
TweenHandle MoveLocalY(Transform& t, float end, float d) { return Axis(Kind::LocalPositionAxis, t, 1, end, d); }
TweenHandle MoveLocalZ(Transform& t, float end, float d) { return Axis(Kind::LocalPositionAxis, t, 2, end, d); }

TweenHandle Jump(Transform& t, const Vector3& end, float height, int jumps, float d) {
    // A count below 1 becomes 1, so 0 or -3 still gives one arc.
    return Shaped(Kind::Jump, t, end, height, static_cast<float>(jumps < 1 ? 1 : jumps), d);
}
TweenHandle JumpLocal(Transform& t, const Vector3& end, float height, int jumps, float d) {
    return Shaped(Kind::LocalJump, t, end, height, static_cast<float>(jumps < 1 ? 1 : jumps), d);
}

TweenHandle Rotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
    // Whole turns survive only as Euler angles: as a quaternion, (0, 360, 0) is the same
    // orientation as no rotation at all.
    if (mode == RotateMode::FastBeyond360) return Vec(Kind::RotationEuler, t, euler, d);
    return Quat(Kind::Rotation, t, EulerToQuaternion(euler), d);
}
TweenHandle Rotate(Transform& t, const Quaternion& end, float d) { return Quat(Kind::Rotation, t, end, d); }
TweenHandle RotateLocal(Transform& t, const Vector3& euler, float d, RotateMode mode) {
    if (mode == RotateMode::FastBeyond360) return Vec(Kind::LocalRotationEuler, t, euler, d);
    return Quat(Kind::LocalRotation, t, EulerToQuaternion(euler), d);
}
TweenHandle RotateLocal(Transform& t, const Quaternion& end, float d) { return Quat(Kind::LocalRotation, t, end, d); }
// Hands over the point itself, not a rotation computed now.
TweenHandle LookAt(Transform& t, const Vector3& point, float d) { return Vec(Kind::LookAt, t, point, d); }

TweenHandle Scale(Transform& t, const Vector3& end, float d) { return Vec(Kind::LocalScale, t, end, d); }
TweenHandle Scale(Transform& t, float uniform, float d) { return Vec(Kind::LocalScale, t, Vector3(uniform), d); }

TweenHandle PunchScale(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    // The end slot carries the punch offset, not a destination. Elasticity is limited to 0..1,
    // while vibrato passes through unchanged.
    return Shaped(Kind::PunchScale, t, punch, static_cast<float>(vibrato), Clamp01(elasticity), d);
}
TweenHandle PunchPosition(Transform& t, const Vector3& punch, float d, int vibrato, float elasticity) {
    return Shaped(Kind::PunchPosition, t, punch, static_cast<float>(vibrato), Clamp01(elasticity), d);
}

// Throws like the creating calls when no manager is installed.
int Kill(const Object& target, bool complete) { return Manager().Kill(target, complete); }
bool IsTweening(const Object& target) { return Manager().IsTweening(target); }

}  // namespace engine::Tweens
