#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// World conventions: left-handed axes, +x right, +y up, +z forward. Rotations
// are unit quaternions; Euler angles are degrees applied Z, then X, then Y.
namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    Vector4 ToVector() const { return {r, g, b, a}; }
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

namespace Vec3 {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
}  // namespace Vec3

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Degrees, applied Z first, then X, then Y.
Quaternion EulerToQuaternion(const Vector3& degrees);
// The inverse of EulerToQuaternion, each angle in [0, 360).
Vector3 QuaternionToEuler(const Quaternion& q);
// Rotation whose forward (+z) axis points along `forward`, keeping `up` as close as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
// Rotation by `degrees` about `axis`.
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The angle in degrees (0 to 180) of the turn from `a` to `b`. q and -q are the same
// rotation (a slerp or a product may leave either sign), so compare rotations with
// this, never by their components.
float Angle(const Quaternion& a, const Quaternion& b);
// Turns `from` toward `to` by the shortest way, at fraction t (unclamped slerp).
Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t);
// Spherical interpolation of vectors: direction turns by t of the angle, length changes linearly.
Vector3 SlerpVector(const Vector3& a, const Vector3& b, float t);

float Clamp(float v, float lo, float hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
// Round to nearest, halves to the even neighbour (22.5 -> 22, 27.5 -> 28).
// Half to even; saturates at the int range, and NaN gives 0.
int RoundToInt(float v);
bool Approximately(float a, float b);

}  // namespace engine
