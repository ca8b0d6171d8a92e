#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The game's one random source. Seed it to repeat a run exactly.
namespace Random {
void Seed(uint64_t seed);
uint64_t CurrentSeed();
// Uniform in [0, 1].
float Value();
// Uniform in [min, max] for floats.
float Range(float min, float max);
// Uniform in [min, max) for integers (max excluded), min when the range is empty.
int Range(int min, int max);
Vector3 InsideUnitSphere();
Vector2 InsideUnitCircle();
Quaternion RotationUniform();
}  // namespace Random

}  // namespace engine
