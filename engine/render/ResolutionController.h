#pragma once
#include <vector>

namespace engine {

// Picks the share of the screen's width and height the 3D view is drawn at, from the frame times
// it is told: a step lower when the middle frame of a stretch (its median, which one stall does
// not move) ran late, a step higher again once it ran fast enough that even the larger picture
// (more pixels by the square of the step) would have kept to the goal. Each decision looks at a
// fresh stretch, so a change is seen at work before the next. The HUD is drawn at full size
// whatever this says.
class ResolutionController {
public:
    struct Options {
        float goalSeconds = 1.0f / 60.0f;  // a frame's time to keep to
        float lowest = 0.5f;               // the smallest share drawn
        float step = 0.125f;               // by how much the share moves at a time
        int stretch = 30;                  // frames looked at for each decision
        float lateBy = 1.05f;              // late: the stretch's median over goal × this
    };

    ResolutionController() = default;
    explicit ResolutionController(const Options& options);
    // Tells one frame's time; returns the share for the next frame. Times that are not a positive
    // number are ignored.
    float Tell(float frameSeconds);
    float Scale() const { return scale; }

private:
    Options options;
    float scale = 1.0f;
    std::vector<float> times;  // of the stretch so far
};

}  // namespace engine
