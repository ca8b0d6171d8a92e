#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/ResolutionController.h"

using engine::ResolutionController;

namespace {

// A 60 fps goal, judged over stretches of ten frames, from full size down to half in eighths.
ResolutionController Controller() {
    ResolutionController::Options o;
    o.goalSeconds = 1.0f / 60.0f;
    o.stretch = 10;
    o.lowest = 0.5f;
    o.step = 0.125f;
    o.lateBy = 1.05f;
    return ResolutionController(o);
}

// Tells `frames` frames of `seconds` each and returns the share after the last.
float Play(ResolutionController& c, int frames, float seconds) {
    float scale = c.Scale();
    for (int i = 0; i < frames; ++i) scale = c.Tell(seconds);
    return scale;
}

TEST(ResolutionControllerTest, FramesOnTimeKeepTheFullPicture) {
    auto c = Controller();
    EXPECT_EQ(Play(c, 100, 0.016f), 1.0f);
}

TEST(ResolutionControllerTest, LateFramesShrinkThePictureAStretchAtATimeDownToTheLowest) {
    auto c = Controller();
    EXPECT_EQ(Play(c, 9, 0.030f), 1.0f) << "nothing is decided before a stretch is full";
    EXPECT_EQ(Play(c, 1, 0.030f), 0.875f);
    EXPECT_EQ(Play(c, 10, 0.030f), 0.75f);
    EXPECT_EQ(Play(c, 50, 0.030f), 0.5f) << "never below the lowest share";
}

// The edge of late: the median over the goal by more than lateBy (1/60 × 1.05 = 17.5 ms).
TEST(ResolutionControllerTest, OnlyAMedianBeyondTheMarginCountsAsLate) {
    auto within = Controller();
    EXPECT_EQ(Play(within, 10, 0.0174f), 1.0f);
    auto beyond = Controller();
    EXPECT_EQ(Play(beyond, 10, 0.0176f), 0.875f);
}

TEST(ResolutionControllerTest, AFewStallsInAStretchDoNotShrinkThePicture) {
    auto c = Controller();
    for (int i = 0; i < 4; ++i) c.Tell(0.25f);  // loading a level, say
    EXPECT_EQ(Play(c, 6, 0.016f), 1.0f);
    auto most = Controller();
    for (int i = 0; i < 6; ++i) most.Tell(0.25f);
    EXPECT_EQ(Play(most, 4, 0.016f), 0.875f) << "when most frames are late, it is the picture";
}

// At 0.75 the next step up draws (0.875 / 0.75)² ≈ 1.36 times the pixels: it grows only when
// frames at that size would still keep to the goal, so it does not swing back and forth.
TEST(ResolutionControllerTest, ThePictureGrowsBackOnlyWhenTheLargerOneWouldKeepToTheGoal) {
    auto c = Controller();
    Play(c, 20, 0.030f);
    ASSERT_EQ(c.Scale(), 0.75f);
    const float grow = (0.875f / 0.75f) * (0.875f / 0.75f);
    EXPECT_EQ(Play(c, 30, 1.0f / 60.0f / grow * 1.01f), 0.75f) << "fast, but not fast enough for more pixels";
    EXPECT_EQ(Play(c, 10, 1.0f / 60.0f / grow * 0.99f), 0.875f);
    EXPECT_EQ(Play(c, 100, 0.004f), 1.0f) << "never above the full picture";
}

TEST(ResolutionControllerTest, TimesThatAreNoNumberOfSecondsAreIgnored) {
    auto c = Controller();
    Play(c, 9, 0.030f);
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(c.Tell(bad), 1.0f);
    EXPECT_EQ(c.Tell(0.030f), 0.875f) << "the tenth real frame fills the stretch";
}

TEST(ResolutionControllerTest, OptionsOutOfRangeAreBroughtIntoIt) {
    ResolutionController::Options o;
    o.goalSeconds = std::numeric_limits<float>::quiet_NaN();
    o.stretch = 0;
    o.lowest = -3.0f;
    o.step = 5.0f;
    ResolutionController c(o);
    EXPECT_EQ(c.Tell(0.5f), 0.1f) << "one frame a stretch, the whole way down in one step to a tenth";
    EXPECT_EQ(c.Tell(0.5f), 0.1f);
}

}  // namespace
