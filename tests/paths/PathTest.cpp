/*
 * Checks a path first as plain geometry, then as the track of a follower that runtime steps carry
 * along it. Two measures run through the tests: percent, which gives each segment an equal share
 * whatever its length, and distance in units. The fixture's runtime owns the scene in which
 * MakePath and the tests create their objects. A follower's position is read after stepping, and
 * its direction carries over from one phase of a test to the next.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/paths/Path.h"
#include "engine/paths/PathFollower.h"

using namespace engine;

namespace {

// Both tangents get the point's own position rather than zero, so they lie on the point wherever
// it is.
PathPoint At(Vector3 p) {
    PathPoint pt;
    pt.position = p;
    pt.tangent = pt.tangent2 = p;
    return pt;
}

class PathTest : public ::testing::Test {
protected:
    Path& MakePath(PathKind kind, std::vector<PathPoint> pts) {
        GameObject& go = rt.ActiveScene().CreateObject("Path");
        auto& p = go.AddComponent<Path>();
        p.SetKind(kind);
        p.SetPoints(std::move(pts));
        return p;
    }
    Runtime rt;
};

TEST_F(PathTest, InterpolatingKindsPassThroughTheirPointsAndBSplineStaysInside) {
    std::vector<PathPoint> pts = {At({0, 0, 0}), At({0, 0, 4}), At({3, 0, 8}), At({3, 0, 12})};
    for (PathKind kind : {PathKind::CatmullRom, PathKind::Linear, PathKind::Bezier}) {
        Path& p = MakePath(kind, pts);
        // Four points bound three segments, so point i lies at i / 3 although the segments are 4,
        // 5 and 4 units long.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(glm::length(p.EvaluateLocal(i / 3.0).position - pts[static_cast<size_t>(i)].position), 0,
                        1e-4f)
                << static_cast<int>(kind) << " point " << i;
    }
    Path& b = MakePath(PathKind::BSpline, pts);
    Vector3 start = b.EvaluateLocal(0).position;
    EXPECT_GT(glm::length(start - pts[0].position), 0.01f) << "a B-spline only approaches its points";
    // The curve starts off the first point, but still short of the second, which is at z 4.
    EXPECT_LT(start.z, 4.0f);
}

TEST_F(PathTest, DistanceAndPercentAgreeAndFollowTheObject) {
    Path& p = MakePath(PathKind::Linear, {At({0, 0, 0}), At({0, 0, 2}), At({0, 0, 10})});
    p.GetTransform().SetPosition({5, 0, 0});
    EXPECT_NEAR(p.Length(), 10, 1e-4f);
    // Two segments: half the percent is the end of the short first one.
    EXPECT_NEAR(p.DistanceAtPercent(0.5), 2, 1e-4f);
    // Six units are the whole first segment of 2 and 4 of the second one's 8: 0.5 + 0.5 × 4 / 8 =
    // 0.75.
    EXPECT_NEAR(p.PercentAtDistance(6), 0.75, 1e-5f);
    // The evaluated point includes the object's shift of 5 along x; the distances above do not
    // change with it.
    EXPECT_NEAR(glm::length(p.EvaluateAtDistance(6).position - Vector3(5, 0, 6)), 0, 1e-4f);
    EXPECT_NEAR(p.Evaluate(1).direction.z, 1, 1e-4f);
    // Points edited in place are picked up.
    p.points[2].position.z = 4;
    // SetPoints was not called, so a length remembered from the first check would still say 10.
    EXPECT_NEAR(p.Length(), 4, 1e-4f);
}

TEST_F(PathTest, FollowerGoesBackAndForth) {
    Path& p = MakePath(PathKind::Linear, {At({0, 0, 0}), At({0, 0, 4})});
    GameObject& gate = rt.ActiveScene().CreateObject("Gate");
    auto& f = gate.AddComponent<PathFollower>();
    f.path = &p;
    f.followSpeed = 2;
    f.wrapMode = WrapMode::PingPong;
    f.SetPercent(0);

    struct Expect {
        float seconds;  // after this many seconds in all
        float z;
        int direction;
    };
    // At 2 units a second a round trip of 8 units takes 4 s. After 7 s it has gone 14 units, 6
    // into the second trip, so it is 2 past the far end on its way back, at z 2. Exactly at an end
    // the direction is still the one it arrived with.
    const Expect plan[] = {{1, 2, 1}, {2, 4, 1}, {2.5f, 3, -1}, {4, 0, -1}, {4.5f, 1, 1}, {7, 2, -1}};
    float t = 0;
    for (const Expect& e : plan) {
        // The slack keeps rounding in the summed steps from adding one step too many. The clock
        // runs on from row to row.
        while (t < e.seconds - 1e-4f) {
            rt.Step(0.05f);
            t += 0.05f;
        }
        EXPECT_NEAR(gate.GetTransform().Position().z, e.z, 1e-3f) << "at " << e.seconds << " s";
        EXPECT_EQ(f.Direction(), e.direction) << "at " << e.seconds << " s";
        // It faces the way it goes.
        EXPECT_NEAR(gate.GetTransform().Forward().z, static_cast<float>(f.Direction()), 1e-4f);
    }

    f.SetEnabled(false);
    Vector3 stopped = gate.GetTransform().Position();
    rt.Step(0.25f);
    EXPECT_EQ(gate.GetTransform().Position(), stopped) << "a disabled follower stays";

    // Looping, still heading back: past the start it comes round from the end.
    f.wrapMode = WrapMode::Loop;
    // A quarter second covers 0.5 units, so from 0.25 heading back it passes the start by 0.25 and
    // comes out at 4 - 0.25 = 3.75.
    f.SetDistance(0.25f);
    f.SetEnabled(true);
    rt.Step(0.25f);
    // The last row of the plan left it heading back; going forward, the position below would be no
    // test of the wrap.
    ASSERT_EQ(f.Direction(), -1);
    EXPECT_NEAR(gate.GetTransform().Position().z, 3.75f, 1e-3f);
}

TEST_F(PathTest, AFollowerKeepingItsHeightMovesOnlyAcrossTheGround) {
    struct Case {
        bool keepHeight;
        float y;  // after a second along a path on the ground, from 3 up
    };
    for (Case k : {Case{true, 1.5f}, Case{false, 0}}) {
        SCOPED_TRACE(k.keepHeight);
        Path& p = MakePath(PathKind::Linear, {At({0, 0, 0}), At({0, 0, 10})});
        GameObject& walker = rt.ActiveScene().CreateObject("Walker");
        walker.GetTransform().SetPosition({0, 3, 0});
        auto& f = walker.AddComponent<PathFollower>();
        f.path = &p;
        f.followSpeed = 2;
        f.keepHeight = k.keepHeight;
        for (int i = 0; i < 10; ++i) rt.Step(0.05f);
        // Only the height is changed; the z reached so far, 1 unit, is kept. A follower that keeps
        // its height must accept the new 1.5 and not return to 3, while the other is put back on
        // the path at 0.
        walker.GetTransform().SetPosition({0, 1.5f, walker.GetTransform().Position().z});  // something lowers it
        for (int i = 0; i < 10; ++i) rt.Step(0.05f);
        EXPECT_NEAR(walker.GetTransform().Position().z, 2, 1e-3f);
        EXPECT_FLOAT_EQ(walker.GetTransform().Position().y, k.y);
    }
}

}  // namespace
