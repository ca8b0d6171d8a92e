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
    Routine Forever() {
        for (;;) {
            ++stage;
            co_await NextFrame();
        }
    }
};

TEST(Routine, WaitFollowsTheTimeScale) {
    Runtime rt;
    rt.Time().timeScale = 0.5f;
    auto& w = rt.ActiveScene().CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.WaitOneSecond());
    EXPECT_EQ(w.stage, 1) << "runs at once up to its first wait";
    for (int i = 0; i < 119; ++i) rt.Step(1.0f / 60.0f);
    EXPECT_EQ(w.stage, 1) << "two real seconds are one second of game time";
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(w.stage, 2);
    EXPECT_EQ(w.resumedAt, 120u);
}

TEST(Routine, StopsWhenTheObjectIsDeactivatedOrTheComponentDestroyed) {
    Runtime rt;
    GameObject& go = rt.ActiveScene().CreateObject("W");
    auto& w = go.AddComponent<Waiter>();
    w.StartRoutine(w.Forever());
    rt.Step(0.01f);
    EXPECT_EQ(w.stage, 2);
    go.SetActive(false);
    go.SetActive(true);
    rt.Step(0.01f);
    EXPECT_EQ(w.stage, 2) << "deactivation ended the routine for good";

    w.StartRoutine(w.Forever());
    w.StopAllRoutines();
    rt.Step(0.01f);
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
