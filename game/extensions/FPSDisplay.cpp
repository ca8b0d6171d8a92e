/*
 * Each frame's unscaled time is folded into a running average, and the average is turned into the
 * two-line reading; it starts at 0, so the first readings show frames that are too short.
 */
#include "game/extensions/FPSDisplay.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Runtime.h"

namespace Tessarin::Extentions {

namespace {
// Fixed-point patterns round halves away from zero, unlike printf's ties-to-even.
std::string Fixed(double value, int decimals) {
    double scale = std::pow(10.0, decimals);
    return fmt::format("{:.{}f}", std::round(value * scale) / scale, decimals);
}
}  // namespace

void FPSDisplay::Awake() { engine::Time::SetTargetFrameRate(300); }

void FPSDisplay::Update() { Show(Sample(engine::Time::UnscaledDeltaTime())); }

std::string FPSDisplay::Sample(float realSeconds) {
    // From 0, a first frame of 0.02 s gives 0.002.
    deltaTime += (realSeconds - deltaTime) * 0.1f;
    return Format(deltaTime);
}

std::string FPSDisplay::Format(float averageSeconds) {
    return Fixed(averageSeconds * 1000.0f, 0) + "ms\n" + Fixed(1.0f / averageSeconds, 1) + " FPS";
}

void FPSDisplay::Show(const std::string&) {}

}  // namespace Tessarin::Extentions
