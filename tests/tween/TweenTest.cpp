/*
 * Exercises tweens the way a game drives them: a Tweens call starts one on a target transform, and
 * the target then moves as the runtime is stepped or when a completing Kill lands it. The easing
 * test calls the curves directly, while the others share a fixture that owns the runtime and
 * counts time in frames of a sixtieth of a second. Checks read the target between steps, so their
 * place in the frame count matters. Landings are mostly compared exactly and values on the way
 * within a tolerance, as a sixtieth has no exact float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class TweenFixture : public ::testing::Test {
protected:
    // The body runs after rt is constructed, so the subsystems are in place before a test makes
    // its first object or tween.
    TweenFixture() { InstallSubsystems(rt); }
    Transform& Make(const char* name, Vector3 at = {0, 0, 0}) {
        Transform& t = rt.ActiveScene().CreateObject(name).GetTransform();
        t.SetLocalPosition(at);
        return t;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kFrame);
    }
    // Rounds instead of truncating: 0.75 s divided by the float frame time may come out just under
    // 45, and a cast alone would then drop a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    Runtime rt;
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Easing, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // An Out curve is its In curve turned about the middle, so at one half the two values add up
    // to 1: 0.25 and 0.75 for the quads, -0.0876975 and 1.0876975 for the backs. The InOut curves
    // pass through 0.5.
    const Case cases[] = {
        {Ease::Linear, 0.5f},      {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},   {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},   {Ease::OutCubic, 0.875f},   {Ease::InOutCubic, 0.5f}, {Ease::InBack, -0.0876975f},
        {Ease::OutBack, 1.0876975f}, {Ease::InOutBack, 0.5f},  {Ease::InSine, 0.2928932f},
        {Ease::OutSine, 0.7071068f}, {Ease::InOutSine, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-5f);
    }
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "back-in first pulls back";
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1) << "back-out overshoots, then settles";
    // Tests that expect an even pace must set Linear themselves; with this default a tween is
    // already three quarters of the way at half its time.
    EXPECT_EQ(DefaultEase, Ease::OutQuad);
}

TEST_F(TweenFixture, JumpMovesAtAConstantRateAndPeaksAtItsHeightAndEndsOnItsPoint) {
    Transform& bomb = Make("Bomb", {1, 0.5f, 2});
    const Vector3 end{1, 0.5f, 12};
    bool done = false;
    Tweens::Jump(bomb, end, 3, 1, 1.0f).OnComplete([&] { done = true; });
    // The apex starts below the path, so the first frame replaces it.
    float apex = -1, zAtApex = 0;
    for (int f = 1; f <= 60; ++f) {
        rt.Step(kFrame);
        Vector3 p = bomb.Position();
        if (f == 30) {
            // Shows that a jump does not take the default ease for its travel: OutQuad would put z
            // at 2 + 10 * 0.75 = 9.5 here.
            EXPECT_NEAR(p.z, 7, 1e-3f) << "half the time, half the way";
        }
        if (p.y > apex) apex = p.y, zAtApex = p.z;
    }
    EXPECT_TRUE(done);
    EXPECT_EQ(bomb.Position(), end) << "exactly on the end point";
    // The path starts and ends at 0.5, so the height of 3 is added to that level.
    EXPECT_NEAR(apex, 3.5f, 1e-3f);
    EXPECT_NEAR(zAtApex, 7, 1e-3f);
}

TEST_F(TweenFixture, JumpTwiceArcsTwiceToALowerPoint) {
    Transform& t = Make("T");
    Tweens::JumpLocal(t, {0, -1, 4}, 2, 2, 1.0f);
    std::vector<float> ys;
    for (int f = 0; f < 60; ++f) {
        rt.Step(kFrame);
        ys.push_back(t.LocalPosition().y);
    }
    int peaks = 0;
    // Strictly above the sample before but only at least equal to the one after, so a flat top of
    // two equal samples counts as one peak.
    for (size_t i = 1; i + 1 < ys.size(); ++i) peaks += ys[i] > ys[i - 1] && ys[i] >= ys[i + 1];
    EXPECT_EQ(peaks, 2);
    // Index 14 holds the 15th frame, a quarter of the second: the straight line from 0 to -1 is at
    // -0.25, and the first of two jumps is at its middle.
    EXPECT_NEAR(ys[14], -0.25f + 2, 0.02f) << "apex of the first jump is 2 above the straight line";
    EXPECT_EQ(t.LocalPosition(), Vector3(0, -1, 4));
}

TEST_F(TweenFixture, PunchSwingsBothWaysAroundTheStartAndReturnsExactly) {
    Transform& base = Make("Base");
    base.SetLocalScale({50, 50, 50});
    Transform& gate = Make("Gate", {0.3f, 0.7f, 9.1f});
    Tweens::PunchScale(base, {4, 4, 4}, 0.2f, 10, 1);
    Tweens::PunchPosition(gate, {0, 1, 0}, 0.2f, 10, 0.5f);
    float lo = 50, hi = 50, yLo = 0.7f;
    // 0.2 s is 12 frames, so 11 steps sample the swing without its landing.
    for (int f = 0; f < 11; ++f) {
        rt.Step(kFrame);
        lo = std::min(lo, base.LocalScale().x);
        hi = std::max(hi, base.LocalScale().x);
        yLo = std::min(yLo, gate.LocalPosition().y);
    }
    EXPECT_GT(hi, 52);
    EXPECT_LT(lo, 49) << "elasticity 1 swings past the start";
    EXPECT_GT(yLo, 0.7f - 0.5f) << "elasticity 0.5 swings back at most half as far";
    // The 12th frame reaches 0.2 s; the 13th makes sure of the end even if the summed frame times
    // fall a hair short.
    rt.Step(kFrame);
    rt.Step(kFrame);
    EXPECT_EQ(base.LocalScale(), Vector3(50, 50, 50));
    EXPECT_EQ(gate.LocalPosition(), Vector3(0.3f, 0.7f, 9.1f));
    EXPECT_FALSE(Tweens::IsTweening(base));
}

TEST_F(TweenFixture, KillStopsWithoutCompletingAndKillWithCompleteLandsAndCompletes) {
    Transform& a = Make("A");
    Transform& b = Make("B");
    int aDone = 0, bDone = 0;
    TweenHandle ha = Tweens::MoveLocalZ(a, 10, 1).OnComplete([&] { ++aDone; });
    // A second tween on the same target, so the Kill below must find and count both.
    Tweens::Scale(a, 2, 1);
    Tweens::MoveLocalZ(b, 10, 1).SetDelay(5).OnComplete([&] { ++bDone; });
    Seconds(0.5f);
    float z = a.LocalPosition().z;
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(ha.IsActive());
    Seconds(2);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(a.LocalPosition().z, z) << "a stopped tween leaves the value where it was";

    // Only 2.5 of the 5 s of delay have passed. A completing Kill skips the rest of the wait,
    // writes the end value and calls the completion before it returns.
    EXPECT_EQ(Tweens::Kill(b, true), 1) << "still in its delay";
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(b.LocalPosition().z, 10);
    // Runs past 6 s, when the tween would have ended by itself, to show that the completion does
    // not come twice.
    Seconds(6);
    EXPECT_EQ(bDone, 1);
}

// A chain of steps on one transform, each started by the completion of the one before.
struct Chain {
    Transform* t;
    std::vector<int> finished;
    // Steps 0, 1 and 2 move x to 1, 2 and 3 in half a second each; n == 3 ends the chain.
    void Step(int n) {
        if (n == 3) return;
        // The callback keeps a pointer to this Chain, so the Chain must stay at its address until
        // its last tween has ended or been killed.
        Tweens::MoveLocalX(*t, static_cast<float>(n + 1), 0.5f).OnComplete([this, n] {
            finished.push_back(n);
            Step(n + 1);
        });
    }
};

TEST_F(TweenFixture, KillingATargetMidChainCancelsTheRestOfTheChain) {
    Chain c{&Make("Bomb"), {}};
    c.Step(0);
    Seconds(0.75f);  // first step done, second half-way
    ASSERT_EQ(c.finished, std::vector<int>{0});
    // The later steps do not exist yet, because each is created by the completion before it.
    // Stopping the running tween without completing it therefore ends the whole chain.
    Tweens::Kill(*c.t);
    Seconds(3);
    EXPECT_EQ(c.finished, std::vector<int>{0});
    EXPECT_GT(c.t->LocalPosition().x, 1);
    EXPECT_LT(c.t->LocalPosition().x, 2);
}

TEST_F(TweenFixture, CompletingByKillLetsTheChainGoOnWithItsNextStep) {
    Chain c{&Make("Bomb"), {}};
    c.Step(0);
    Frames(3);
    // The completion starts step 1 while Kill is still running. That new tween must survive the
    // same call: were it completed too, finished would hold 1 as well and x would be 2.
    Tweens::Kill(*c.t, true);
    EXPECT_EQ(c.finished, std::vector<int>{0});
    EXPECT_EQ(c.t->LocalPosition().x, 1);
    EXPECT_TRUE(Tweens::IsTweening(*c.t)) << "the next step, started by the completion, runs";
    Seconds(1.0f);
    EXPECT_EQ(c.finished, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(c.t->LocalPosition().x, 3);
}

TEST_F(TweenFixture, InsideItsOwnCompletionATweenNoLongerCountsAsRunning) {
    for (bool byKill : {false, true}) {
        SCOPED_TRACE(byKill ? "completed by Kill" : "ran to its end");
        Transform& bomb = Make("Bomb");
        // Both start at values the checks below reject, so a completion that never runs fails the
        // test.
        bool tweening = true;
        int killed = -1;
        Tweens::MoveLocalZ(bomb, 10, 0.5f).OnComplete([&] {
            tweening = Tweens::IsTweening(bomb);
            // Kill called from inside a completion, in one round even from within another Kill,
            // must find nothing left on this target.
            killed = Tweens::Kill(bomb);
        });
        if (byKill) Tweens::Kill(bomb, true);
        else Seconds(0.5f);
        EXPECT_EQ(bomb.LocalPosition().z, 10);
        EXPECT_FALSE(tweening);
        EXPECT_EQ(killed, 0);
    }
}

TEST_F(TweenFixture, YoyoLoopsGoThereAndBackAndIncrementalLoopsAddUp) {
    Transform& y = Make("Yoyo");
    Transform& inc = Make("Inc");
    Transform& endless = Make("Endless", {-1, 0, 0});
    int done = 0;
    Tweens::MoveLocalX(y, 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    Tweens::MoveLocalX(inc, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
    Tweens::MoveLocalX(endless, 1, 3).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Seconds(0.5f);
    EXPECT_NEAR(y.LocalPosition().x, 0.5f, 1e-3f);
    Seconds(1.0f);
    EXPECT_NEAR(y.LocalPosition().x, 0.5f, 1e-3f) << "on the way back";
    // One whole loop plus half of the next: 1 + 0.5. Each incremental loop starts where the last
    // one ended.
    EXPECT_NEAR(inc.LocalPosition().x, 1.5f, 1e-3f);
    Seconds(1.5f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(y.LocalPosition().x, 0) << "two plays back and forth end at the start";
    EXPECT_NEAR(inc.LocalPosition().x, 3, 1e-5f);
    Seconds(60);  // 63 s in all: ten and a half 6-s cycles
    EXPECT_NEAR(endless.LocalPosition().x, 1, 2e-3f);
    EXPECT_TRUE(Tweens::IsTweening(endless));
}

TEST_F(TweenFixture, ConstantSpeedSetsTheDuration) {
    Transform& bomb = Make("Bomb", {0, 0, 4});
    bool arrived = false;
    // With SetSpeedBased the last argument of Move is a speed instead of a time. The trip takes 30
    // frames, so the checks after 29 and 30 pin down the arrival.
    TweenHandle h = Tweens::Move(bomb, {0, 0, 14}, 20).SetSpeedBased().OnComplete([&] { arrived = true; });
    Frames(29);
    EXPECT_FLOAT_EQ(h.Duration(), 0.5f) << "10 units at 20 units a second";
    EXPECT_FALSE(arrived);
    Frames(1);
    EXPECT_TRUE(arrived);
    EXPECT_EQ(bomb.Position(), Vector3(0, 0, 14));
}

TEST_F(TweenFixture, DelayFollowsGameTimeAndTheStartIsReadWhenTheTweenStarts) {
    // Each frame now advances game time by 1/120 s, so the delay of 0.5 s lasts 60 frames and the
    // move another 60.
    rt.Time().timeScale = 0.5f;
    Transform& t = Make("T");
    Tweens::MoveLocalY(t, -2, 0.5f).SetDelay(0.5f);
    Frames(30);  // 0.25 s of game time
    // Moved halfway through the delay: the tween has to start from 4, not from the 0 that y held
    // when it was created.
    t.SetLocalPosition({0, 4, 0});
    Frames(30);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 4) << "the delay has just ended";
    Frames(31);
    EXPECT_LT(t.LocalPosition().y, 4);
    EXPECT_GT(t.LocalPosition().y, -2);
    Frames(40);
    EXPECT_EQ(t.LocalPosition().y, -2);
}

TEST_F(TweenFixture, ATweenOfADestroyedTargetEndsWithoutTouchingItOrCompleting) {
    GameObject& go = rt.ActiveScene().CreateObject("Container");
    float alpha = 1;
    int done = 0, writes = 0;
    Tweens::MoveY(go.GetTransform(), -2, 1).OnComplete([&] { ++done; });
    // This tween works only through the two callbacks; the transform passed along ties its life to
    // the object. The setter counts its calls, so a write after the object's end would show.
    Tweens::FadeTo(
        go.GetTransform(), [&] { return Color{1, 1, 1, alpha}; },
        [&](Color c) {
            alpha = c.a;
            ++writes;
        },
        0, 1)
        .OnComplete([&] { ++done; });
    Frames(10);
    EXPECT_GT(writes, 0);
    rt.ActiveScene().Destroy(go);
    Frames(1);  // the object goes at the end of this frame
    // Taken after the frame in which the object goes, since the tween may still write during that
    // frame.
    int writesBefore = writes;
    Frames(120);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(writes, writesBefore);
    EXPECT_EQ(Tweens::Manager().ActiveCount(), 0);
}

TEST_F(TweenFixture, SpinsBeyond360DegreesInTheModeThatAllowsIt) {
    Transform& cylinder = Make("Cylinder");
    Transform& shortWay = Make("Short");
    Tweens::RotateLocal(cylinder, {0, 360, 0}, 2, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    Tweens::RotateLocal(shortWay, {0, 360, 0}, 2).SetEase(Ease::Linear);
    // Compares where forward ends up rather than quaternions, as q and -q are the same rotation.
    auto forward = [](const Transform& t) { return t.LocalRotation() * Vec3::Forward; };
    Seconds(0.5f);
    ExpectNear(forward(cylinder), Vec3::Right, 1e-3f);  // a quarter turn about +y
    ExpectNear(forward(shortWay), Vec3::Forward, 1e-3f);  // 360 degrees the short way is no turn
    Seconds(0.5f);
    ExpectNear(forward(cylinder), Vec3::Back, 1e-3f);
    Seconds(1.5f);  // the second turn, a quarter in
    ExpectNear(forward(cylinder), Vec3::Right, 1e-3f);
}

TEST_F(TweenFixture, LookAtTurnsTowardsThePointAndValueTweensUseTheirSetters) {
    Transform& bomb = Make("Bomb", {0, 0, 0});
    Tweens::LookAt(bomb, {5, 0, 0}, 0.25f);
    Vector2 anchored{95, -95};
    float speed = -15;
    Tweens::AnchoredPositionTo(
        bomb, [&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(160, -210), 0.3f)
        .SetEase(Ease::OutBack);
    // The start is given, so no getter is needed. Halfway through, the speed is -15 + 17.5 * 0.5 =
    // -6.25.
    Tweens::FromTo(bomb, [&](float v) { speed = v; }, -15, 2.5f, 0.5f).SetEase(Ease::Linear);
    Seconds(0.25f);
    EXPECT_NEAR(speed, -6.25f, 1e-3f);
    ExpectNear(bomb.Forward(), Vec3::Right, 1e-5f);
    Seconds(0.25f);
    // The OutBack tween lasts 0.3 s and overshoots on its way, so its end point is checked only
    // after 0.5 s.
    EXPECT_EQ(anchored, Vector2(160, -210));
    EXPECT_EQ(speed, 2.5f);
}

}  // namespace
