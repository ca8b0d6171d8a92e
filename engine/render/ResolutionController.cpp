/*
 * Collects frame times into stretches and moves the drawn share by at most one step per full
 * stretch. A median between the two limits leaves the share as it is.
 */
#include "engine/render/ResolutionController.h"

#include <algorithm>
#include <cmath>

namespace engine {

ResolutionController::ResolutionController(const Options& o) : options(o) {
    const bool goalFits = std::isfinite(o.goalSeconds) && o.goalSeconds > 0;
    options.goalSeconds = goalFits ? o.goalSeconds : Options{}.goalSeconds;
    options.lowest = std::clamp(std::isfinite(o.lowest) ? o.lowest : 1.0f, 0.1f, 1.0f);
    options.step = std::clamp(std::isfinite(o.step) ? o.step : 0.125f, 0.01f, 1.0f);
    options.stretch = std::clamp(o.stretch, 1, 1000);
    times.reserve(static_cast<size_t>(options.stretch));
}

float ResolutionController::Tell(float frameSeconds) {
    if (!(frameSeconds > 0) || !std::isfinite(frameSeconds)) return scale;
    times.push_back(frameSeconds);
    if (times.size() < static_cast<size_t>(options.stretch)) return scale;
    // Only the middle element needs its sorted place; for 30 times that is the 16th smallest.
    auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    const float median = *middle;
    times.clear();
    if (median > options.goalSeconds * options.lateBy) {
        scale = std::max(options.lowest, scale - options.step);
        return scale;
    }
    const float larger = std::min(1.0f, scale + options.step);
    // The cost is taken to grow with the pixel count: from 0.5 to 0.625 it is 1.5625 times, so a
    // 60 Hz goal needs a median of about 10.7 ms or less.
    const float grow = (larger / scale) * (larger / scale);
    if (larger > scale && median * grow <= options.goalSeconds) scale = larger;
    return scale;
}

}  // namespace engine
