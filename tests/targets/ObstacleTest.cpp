/*
 * Tests obstacles in two ways: bare ones assembled by Obstacle() for sliding, turning and sinking,
 * and the shipped sliding saw with a runner sent past it. An obstacle also reacts to the
 * character's position, so tests of its motion place it well over 5 units ahead, where it does not
 * sink. RunPast returns the lowest forward speed and leaves the blade's path in the fixture's
 * fields for the test to check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/content/AssetDatabase.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/targets/ObstacleController.h"
#include "tests/player/PlayerScene.h"

namespace PlayerTests {
namespace {

class ObstacleTest : public PlayerScene {
protected:
    // One blade serves as both sawTR and cylindirTR, so a test can read sawTR whichever of the two
    // the type turns. Type and blade are set before the first step.
    ObstacleController& Obstacle(ObstacleType type, float z, float bladeX = 0.7f) {
        GameObject& go = rt.ActiveScene().CreateObject("Obstacle");
        go.GetTransform().SetPosition({0, 0, z});
        Transform& blade = rt.ActiveScene().CreateObject("Blade", &go.GetTransform()).GetTransform();
        blade.SetLocalPosition({bladeX, 0, 0});
        auto& o = go.AddComponent<ObstacleController>();
        o.Data.Type = type;
        o.sawTR = &blade;
        o.cylindirTR = &blade;
        return o;
    }
};

TEST_F(ObstacleTest, SlidingSawStartsAtTheLeftAndSweepsBackAndForth) {
    auto& o = Obstacle(ObstacleType::SAWLINE, 30, 2.5f);
    // A step of no length lets the obstacle set itself up without moving on, so the blade is seen
    // exactly at its start: x -1, not the 2.5 it was placed at.
    rt.Step(0.0f);
    EXPECT_FLOAT_EQ(o.sawTR->LocalPosition().x, -1);
    float lo = 0, hi = 0;
    int turns = 0;
    float last = -1, dir = 1;
    for (int i = 0; i < 13 * 50; ++i) {  // 13 s: a little over two cycles of 6 s
        rt.Step(0.02f);
        float x = o.sawTR->LocalPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // A turn is a move against the current direction; standing still gives 0 and is not
        // counted. With 3 s each way, turns come at about 3, 6, 9 and 12 s, four within the 13 s.
        if ((x - last) * dir < 0) {
            ++turns;
            dir = -dir;
        }
        last = x;
    }
    EXPECT_NEAR(hi, 1, 1e-3f);
    EXPECT_NEAR(lo, -1, 1e-3f);
    EXPECT_EQ(turns, 4) << "1, -1, 1, -1";
}

// The shipped sliding saw with its rail 20 units ahead at x = railX, and the
// character shaped like the runner, running up the lane at x = laneX.
class SlidingSawTest : public ObstacleTest {
protected:
    void SetUp() override {
        ObstacleTest::SetUp();
        Assets::UnloadAll();
        RegisterEngineComponents();
        RegisterGameTypes();
        auto& body = *character->GetComponent<BoxCollider>();
        // With its centre at 0.9, a box 1.8 high reaches from the character's feet at 0 up to 1.8.
        body.size = {0.7f, 1.8f, 0.7f};
        body.center = {0, 0.9f, 0};
    }
    void TearDown() override {
        Assets::UnloadAll();
        ObstacleTest::TearDown();
    }
    // Runs the lane past the rail; the lowest forward speed seen (below zero: knocked back).
    float RunPast(float railX, float laneX) {
        GameObject* saw = Assets::Instantiate("Templates/Runner/SlidingSaw");
        EXPECT_TRUE(saw) << Assets::LastError();
        if (!saw) return 0;
        saw->GetTransform().SetPosition({railX, 0, RailZ + 6});  // the layouts' lead of root over hazard
        // A Ref, because the saw can be destroyed while the loop still runs; the blade is then
        // skipped instead of read.
        Ref<Transform> blade = saw->GetComponent<ObstacleController>()->sawTR;
        character->GetTransform().SetPosition({laneX, 0, 0});
        StartLevel();
        float lowest = move->speed;
        bladeLeft = bladeRight = railX;
        // Ends after 12 s, once the runner is 1 unit past the rail, or as soon as its speed is no
        // longer positive. The speed is recorded before that test, so a knock-back is still in the
        // result.
        for (int i = 0; i < 60 * 12 && move->speed > 0 && character->GetTransform().Position().z < RailZ + 1; ++i) {
            rt.Step(1.0f / 60.0f);
            lowest = std::min(lowest, move->speed);
            if (!blade) continue;
            Vector3 p = blade->Position();
            offRail = std::max({offRail, std::fabs(p.y - 1.0f), std::fabs(p.z - RailZ)});
            bladeLeft = std::min(bladeLeft, p.x);
            bladeRight = std::max(bladeRight, p.x);
        }
        return lowest;
    }
    static constexpr float RailZ = 20;
    float bladeLeft = 0, bladeRight = 0;
    float offRail = 0;  // how far the blade strayed from its rail's line, 1 unit up
};

TEST_F(SlidingSawTest, RunnerPassingTheRailIsKnockedBack) {
    EXPECT_LT(RunPast(0.4f, 0), -10) << "the blade reaches across the middle of its rail";
    EXPECT_LT(offRail, 1e-3f) << "the blade keeps to its rail";
    EXPECT_NEAR(bladeLeft, 0.4f - 1, 0.05f);
    // The full sweep would reach 1.4, but the run may stop before the blade gets there, so 1.3 is
    // enough.
    EXPECT_GT(bladeRight, 0.4f + 0.9f) << "and slides along it toward the other end";
}

TEST_F(SlidingSawTest, RunnerWellClearOfTheRailRunsOn) {
    // The blade reaches x -0.9 at most and the runner's side is at -0.35, which leaves a gap of
    // 0.55.
    EXPECT_GE(RunPast(-2.8f, 0), PlayerController::NormalSpeed) << "the blade's sweep ends 1.9 from its rail's centre";
}

TEST_F(ObstacleTest, EachKindTurnsAboutItsOwnAxis) {
    struct Case {
        ObstacleType type;
        Vector3 axis;
    };
    for (Case c : {Case{ObstacleType::SYLINDIR, {0, 1, 0}}, Case{ObstacleType::SAW, {0, 0, -1}}}) {
        auto& o = Obstacle(c.type, 40);
        Wait(1.0f);
        Quaternion q = o.sawTR->LocalRotation();
        // The x, y and z of a rotation quaternion lie along its axis, scaled by the sine of half
        // the angle, so normalizing leaves the axis. The dot product must be near +1, so its sign
        // counts too.
        Vector3 axis = glm::normalize(Vector3{q.x, q.y, q.z});
        EXPECT_NEAR(glm::dot(axis, c.axis), 1.0f, 1e-3f) << static_cast<int>(c.type);
        EXPECT_TRUE(Tweens::IsTweening(*o.sawTR));
    }
}

TEST_F(ObstacleTest, SinksAndGoesOnceTheCharacterIsWithinFiveUnits) {
    // The distance is signed: 4.9 and -3 are both below 5, so an obstacle already passed sinks as
    // well, while 5.1 stays.
    Ref<GameObject> near(Obstacle(ObstacleType::SAW, 4.9f).GetGameObject());
    Ref<GameObject> behind(Obstacle(ObstacleType::SAW, -3).GetGameObject());
    Ref<GameObject> far(Obstacle(ObstacleType::SAW, 5.1f).GetGameObject());
    rt.Step(0.02f);
    EXPECT_TRUE(near->GetComponent<ObstacleController>()->IsSinking());
    EXPECT_TRUE(behind->GetComponent<ObstacleController>()->IsSinking());
    EXPECT_FALSE(far->GetComponent<ObstacleController>()->IsSinking());
    // About 0.47 s have passed by the first check, just short of the half second; about 0.77 s by
    // the second, on the way down; about 1.17 s by the third, when both are gone.
    Wait(0.45f);
    EXPECT_FLOAT_EQ(near->GetTransform().Position().y, 0) << "half a second before it starts down";
    Wait(0.3f);
    EXPECT_LT(near->GetTransform().Position().y, -0.5f);
    Wait(0.4f);
    EXPECT_FALSE(near);
    EXPECT_FALSE(behind);
    ASSERT_TRUE(far);

    // 5.1 less 0.2 leaves 4.9, just inside the limit, and 1.2 s covers the pause and the sinking.
    character->GetTransform().SetPosition({0, 0, 0.2f});  // the character runs on
    Wait(1.2f);
    EXPECT_FALSE(far);
}

}  // namespace
}  // namespace PlayerTests
