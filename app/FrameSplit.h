#pragma once
#include <array>
#include <chrono>
#include <string>

namespace bombtrail {

// Where a windowed frame's time goes (--frame-split): each part's mean over the
// frames after the first second, whose shaders compile and pictures load. The
// software GL driver draws a frame when it is swapped; to tell its drawing from
// the swap's copy to the display, a split run waits for the drawing first (the
// swap would wait for it anyway, so the frame takes as long either way).
class FrameSplit {
public:
    enum Part { Input, Step, Submit, Drawing, Present, PartCount };

    explicit FrameSplit(bool on) : on(on) {}
    bool On() const { return on; }
    void Begin();
    // The time since the last mark goes to `part`.
    void Mark(Part part);
    void FrameDone();
    // One line, e.g. "frame split over 1380 frames: input 0.01 ms, step 0.4 ms, ...".
    std::string Summary() const;

private:
    using Clock = std::chrono::steady_clock;
    static constexpr long long WarmUpFrames = 60;
    bool on;
    Clock::time_point last;
    std::array<Clock::duration, PartCount> pending{};
    std::array<Clock::duration, PartCount> total{};
    long long frames = 0, counted = 0;
};

}  // namespace bombtrail
