#include "engine/core/Math.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2 * std::acos(d));
}

Quaternion EulerToQuaternion(const Vector3& d) {
    // Applied to a vector: first about z, then about x, then about y.
    return AngleAxis(d.y, Vec3::Up) * AngleAxis(d.x, Vec3::Right) * AngleAxis(d.z, Vec3::Forward);
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    // Decompose R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; element (row r, col c) = m[c][r].
    float sinX = -m[2][1];
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) return IdentityRotation();
    Vector3 f = forward / len;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight up or down: pick any right axis perpendicular to forward.
        r = glm::cross(Vec3::Forward, f);
        if (glm::length(r) < 1e-6f) r = Vec3::Right;
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& from, const Quaternion& to, float t) {
    Quaternion b = to;
    if (glm::dot(from, to) < 0) b = -to;
    return glm::normalize(glm::slerp(from, b, t));
}

Vector3 SlerpVector(const Vector3& a, const Vector3& b, float t) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    Vector3 na = a / la, nb = b / lb;
    float cosAngle = std::clamp(glm::dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    Vector3 dir;
    if (angle < 1e-5f) {
        dir = glm::normalize(na + (nb - na) * t);
    } else {
        float s = std::sin(angle);
        dir = na * (std::sin((1 - t) * angle) / s) + nb * (std::sin(t * angle) / s);
    }
    return dir * (la + (lb - la) * t);
}

float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

int RoundToInt(float v) {
    // nearbyint follows the current rounding mode, which is round-half-even by default.
    double r = std::nearbyint(static_cast<double>(v));
    // A value no int holds (a huge stored income, say) would be undefined: it saturates, and NaN gives 0.
    if (std::isnan(r)) return 0;
    return static_cast<int>(std::clamp<double>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool Approximately(float a, float b) {
    float scale = std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8);
    return std::abs(b - a) < scale;
}

}  // namespace engine
