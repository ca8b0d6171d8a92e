/*
 * Draws all random values from one shared 64-bit Mersenne Twister, so a seed and the same sequence
 * of calls repeat the same results. Each call that draws advances that stream, which means adding
 * or reordering calls changes what later ones return.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine::Random {

namespace {
struct Source {
    uint64_t seed = 12345;
    std::mt19937_64 engine{12345};
};
Source& S() {
    static Source s;
    return s;
}
// 24 random bits mapped onto [0, 1]; written out so it is the same on every library.
float Unit() { return static_cast<float>(S().engine() >> 40) / static_cast<float>((1u << 24) - 1); }
}  // namespace

void Seed(uint64_t seed) {
    S().seed = seed;
    S().engine.seed(seed);
}
uint64_t CurrentSeed() { return S().seed; }
float Value() { return Unit(); }
float Range(float min, float max) { return min + (max - min) * Unit(); }
int Range(int min, int max) {
    // An empty range returns before drawing, so it leaves the stream where it was.
    if (max <= min) return min;
    // Widening first keeps max - min from overflowing int. For -5 to 5 the span is 10, and a draw
    // of 23 gives -5 + 3 = -2.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(S().engine() % span));
}

Vector3 InsideUnitSphere() {
    for (;;) {
        Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        // Points in the cube's corners are rejected to keep the density even, so the number of
        // draws varies per call.
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 InsideUnitCircle() {
    for (;;) {
        Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Quaternion RotationUniform() {
    // Shoemake's method: uniform over the sphere of unit quaternions.
    float u1 = Unit(), u2 = Unit(), u3 = Unit();
    float a = std::sqrt(1 - u1), b = std::sqrt(u1);
    constexpr float tau = 6.2831853f;
    return glm::normalize(
        Quaternion(b * std::cos(tau * u3), a * std::sin(tau * u2), a * std::cos(tau * u2), b * std::sin(tau * u3)));
}

}  // namespace engine::Random
