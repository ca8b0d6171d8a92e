#include "app/FrameSplit.h"

#include <cstdio>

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
    std::string line = "frame split over " + std::to_string(counted) + " frames (ms a frame):";
    double sum = 0;
    for (int i = 0; i < PartCount; ++i) {
        double ms = counted ? std::chrono::duration<double, std::milli>(total[i]).count() / counted : 0.0;
        sum += ms;
        char part[48];
        std::snprintf(part, sizeof part, " %s %.2f,", names[i], ms);
        line += part;
    }
    char all[32];
    std::snprintf(all, sizeof all, " all %.2f", sum);
    return line + all;
}

}  // namespace bombtrail
