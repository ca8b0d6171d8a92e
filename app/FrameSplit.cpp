/*
 * Splits a frame's time with one running clock reading: Begin sets it, Mark charges the time since
 * then to a part and moves the reading on, and FrameDone adds the frame to the totals once 60
 * frames have passed.
 */
#include "app/FrameSplit.h"

#include <fmt/format.h>

namespace bombtrail {

void FrameSplit::Begin() {
    if (!on) return;
    pending = {};
    last = Clock::now();
}

void FrameSplit::Mark(Part part) {
    if (!on) return;
    auto now = Clock::now();
    pending[part] += now - last;
    last = now;
}

void FrameSplit::FrameDone() {
    if (!on) return;
    if (frames++ < WarmUpFrames) return;
    for (int i = 0; i < PartCount; ++i) total[i] += pending[i];
    ++counted;
}

std::string FrameSplit::Summary() const {
    static constexpr const char* names[PartCount] = {"input", "step", "submit", "drawing", "present"};
    std::string line = fmt::format("frame split over {} frames (ms a frame):", counted);
    double sum = 0;
    for (int i = 0; i < PartCount; ++i) {
        // With no frame counted yet the means are 0 instead of a division by zero.
        double ms = counted ? std::chrono::duration<double, std::milli>(total[i]).count() / counted : 0.0;
        sum += ms;
        line += fmt::format(" {} {:.2f},", names[i], ms);
    }
    return line + fmt::format(" all {:.2f}", sum);
}

}  // namespace bombtrail
