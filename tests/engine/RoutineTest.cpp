/*
 * Steps a Runtime frame by frame to check on which frame a component's routine resumes.
 * StartRoutine runs the body at once up to its first co_await, and later calls of Step advance the
 * clock and may resume it. The tests read progress from the component's stage counter and the
 * frame number it stores on waking. Delayed calls made with Invoke are checked against the same
 * stepped clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Waiter : public Component {
public:
    int stage = 0;
    uint64_t resumedAt = 0;
    Routine WaitOneSecond() {
        stage = 1;
        co_await WaitForSeconds(1.0f);
        stage = 2;
        resumedAt = Time::FrameCount();
    }
    // Has no end of its own, so stage counts how often it was resumed and stands still once
    // something outside has ended it.
    Routine Forever() {
        for (;;) {
            ++stage;
            co_await NextFrame();
        }
    }
};

TEST(Routine, WaitFollowsScaledGameTime) {
    struct Case {
        const char* what;
        float timeScale;
        float firstFrame;  // real seconds; every later frame is 1/60 s
        // Counted from the runtime's first frame, so frames played before the wait are included:
        // 60 before it plus 120 at half speed give 180.
        uint64_t resumesAt;
        // Frames played before the wait begins, each this many real seconds: the two clocks part there.
        int framesBefore = 0;
        float beforeFrame = 0;
    };
    const Case cases[] = {
        {"two real seconds are one second of game time", 0.5f, 1.0f / 60.0f, 120},
        {"a one-second stall counts a third of a second", 1.0f, 1.0f, 41},
        {"a wait begun after a stall counts from the game clock", 1.0f, 1.0f / 60.0f, 61, 1, 1.0f},
        {"a wait begun in slow motion counts from the game clock", 0.5f, 1.0f / 60.0f, 180, 60, 1.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        rt.Time().timeScale = c.timeScale;
        for (int i = 0; i < c.framesBefore; ++i) rt.Step(c.beforeFrame);
        auto& w = rt.ActiveScene().CreateObject("W").AddComponent<Waiter>();
        w.StartRoutine(w.WaitOneSecond());
        EXPECT_EQ(w.stage, 1) << "runs at once up to its first wait";
        // A stalled first frame of 1 s counts as 1/3 s, and 40 frames of 1/60 s make up the rest,
        // hence 41.
        rt.Step(c.firstFrame);
        while (Time::FrameCount() < c.resumesAt - 1) rt.Step(1.0f / 60.0f);
        EXPECT_EQ(w.stage, 1) << "not one frame early";
        rt.Step(1.0f / 60.0f);
        EXPECT_EQ(w.stage, 2);
        EXPECT_EQ(w.resumedAt, c.resumesAt);
    }
}

TEST(Routine, StopsWhenTheObjectIsDeactivatedOrTheComponentDestroyed) {
    Runtime rt;
    GameObject& go = rt.ActiveScene().CreateObject("W");
    auto& w = go.AddComponent<Waiter>();
    w.StartRoutine(w.Forever());
    rt.Step(0.01f);
    // One from the start and one from the step.
    EXPECT_EQ(w.stage, 2);
    go.SetActive(false);
    go.SetActive(true);
    rt.Step(0.01f);
    EXPECT_EQ(w.stage, 2) << "deactivation ended the routine for good";

    w.StartRoutine(w.Forever());
    w.StopAllRoutines();
    rt.Step(0.01f);
    // The start alone raised it from 2 to 3, as the stop came before the next step.
    EXPECT_EQ(w.stage, 3);

    w.StartRoutine(w.Forever());
    rt.ActiveScene().Destroy(w);
    rt.Step(0.01f);
    rt.Step(0.01f);  // the frame after destruction must not touch freed memory
}

TEST(Routine, InvokeRunsOnceAfterItsDelayUnlessCancelled) {
    Runtime rt;
    auto& w = rt.ActiveScene().CreateObject("W").AddComponent<Waiter>();
    int calls = 0;
    w.Invoke([&] { ++calls; }, 0.1f);
    // Five steps come to about 0.1 s and must not fire it yet; the sixth does.
    for (int i = 0; i < 5; ++i) rt.Step(0.02f);
    EXPECT_EQ(calls, 0);
    rt.Step(0.02f);
    EXPECT_EQ(calls, 1);
    w.Invoke([&] { ++calls; }, 0.05f);
    w.CancelInvoke();
    for (int i = 0; i < 10; ++i) rt.Step(0.02f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
