/*
 * These tests drive a crowd controller through whole engine frames and read back where its centre,
 * walls and members end up. The fixture builds a fresh runtime and crowd for each test and runs
 * one frame, so a test begins with a controller that is already awake. Tests then place members by
 * hand or through the controller, feed pointer or touch frames, and step again, since much of what
 * they check is written during a step. Members placed by hand count towards the crowd's width but
 * never enter the controller's own list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/run/FrameInput.h"
#include "game/extensions/TransformPlus.h"
#include "game/player/CrowdController.h"

namespace {

using namespace engine;
using Tessarin::Extentions::TransformPlus;
using Tessarin::Tools::Player::CrowdController;

// A crowd controller with its centre, walls and members' parent, and a member
// template of one unit cube; members here stand still (no bodies) unless a test gives them one.
class CrowdControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drags are measured against this width: 12 pixels is a sixtieth of the screen.
        Screen::SetSize(720, 1280);
        Random::Seed(5);
        InstallSubsystems(rt);
        Scene& s = rt.ActiveScene();
        member = &templates.CreateObject("Member");
        member->AddComponent<MeshRenderer>();

        GameObject& root = s.CreateObject("Crowd");
        std::optional<Scene::HookPause> pause(s);  // every field is set before the crowd wakes
        auto make = [&](const char* name, Vector3 at) -> Transform& {
            Transform& t = s.CreateObject(name, &root.GetTransform()).GetTransform();
            t.SetLocalPosition(at);
            return t;
        };
        Transform& centre = make("Center", {0, 0, 0});
        // The walls start at 9, far from any clamp used here, so finding them at 2 proves the
        // controller moved them; the height and depth must survive that move.
        Transform& left = make("LeftWall", {-9, 0.5f, 3});
        Transform& right = make("RightWall", {9, 0.5f, 3});
        players = &make("Players", {0, 0, 0});
        crowd = &root.AddComponent<CrowdController>();
        crowd->crowdPlayer = member;
        crowd->center = &centre;
        crowd->leftWall = &left;
        crowd->rightWall = &right;
        crowd->players = players;
        crowd->clamp = 2;
        // The pause has to end before the tree is activated, with the fields already filled in.
        pause.reset();
        s.ActivateTree(root);
        rt.Step(1.0f / 60.0f);
    }
    // A member placed by hand, `width` wide, at local x.
    GameObject& StandIn(float x, float width = 1) {
        // Being under the members' parent with a renderer is what makes it count for width;
        // scaling the unit cube to 5 makes it five units wide.
        GameObject& go = rt.ActiveScene().CreateObject("StandIn", players);
        go.GetTransform().SetLocalPosition({x, 0.5f, 0});
        go.GetTransform().SetLocalScale({width, 1, 1});
        go.AddComponent<MeshRenderer>();
        return go;
    }
    void DragFrame(float x, bool held, float dt) {
        FrameInput f;
        f.dt = dt;
        f.input.pointer = {x, 600};
        f.input.buttons = held ? 1 : 0;
        StepWithInput(rt, f);
    }
    // Holds the mouse and moves it right `pixels` a frame for `frames` frames.
    void Drag(float pixels, int frames, float dt = 1.0f / 60.0f) {
        // The first frame presses without moving and the last releases where the pointer already
        // is, so exactly `frames` moves count: Drag(12, 5) goes from 300 to 360. Because of the
        // release, the next drag can start at 300 again without the jump back steering the crowd.
        float x = 300;
        DragFrame(x, true, dt);
        for (int i = 0; i < frames; ++i) DragFrame(x += pixels, true, dt);
        DragFrame(x, false, dt);
    }
    float CentreX() const { return crowd->center->LocalPosition().x; }

    Runtime rt;
    // Declared after the runtime it points to, so it is destroyed first.
    Scene templates{&rt, "Templates", false};  // a scene that never runs, as templates are kept
    GameObject* member = nullptr;
    Transform* players = nullptr;
    CrowdController* crowd = nullptr;
};

TEST_F(CrowdControllerTest, ACrowdThreeWideOnAPlatformSevenWideMaySteerTwoEachWay) {
    StandIn(-1);
    StandIn(1);  // cubes from -1.5 to 1.5
    crowd->autoClampWithCrowd = true;
    EXPECT_FLOAT_EQ(crowd->CrowdWidth(), 3);
    // Half of what the crowd leaves free: (7 - 3) / 2 = 2. It is already right before any step,
    // while the walls need one.
    EXPECT_FLOAT_EQ(crowd->Clamp(), 2);
    rt.Step(1.0f / 60.0f);
    EXPECT_EQ(crowd->leftWall->LocalPosition(), (Vector3{-2, 0.5f, 3})) << "only x moves";
    EXPECT_EQ(crowd->rightWall->LocalPosition(), (Vector3{2, 0.5f, 3}));
}

TEST_F(CrowdControllerTest, TheWallsFollowTheWidthAsMembersComeAndGo) {
    crowd->autoClampWithCrowd = true;
    struct Case {
        int members;
        float half;
    };
    // Members a unit apart: n of them are n units wide.
    for (Case c : {Case{1, 3}, Case{3, 2}, Case{5, 1}, Case{7, 0}, Case{9, 0}}) {
        // Destroying a member changes its parent's children, so the loop walks a copy. They must
        // go at once, or the old members would still widen the crowd in the step below.
        for (Transform* t : std::vector<Transform*>(players->Children())) DestroyImmediate(t->GetGameObject());
        // Centres the row on zero: three members stand at -1, 0 and 1. Nine are wider than the
        // platform, and (7 - 9) / 2 would be negative, so the range is held at 0.
        for (int i = 0; i < c.members; ++i) StandIn(static_cast<float>(i) - (c.members - 1) * 0.5f);
        rt.Step(1.0f / 60.0f);
        EXPECT_FLOAT_EQ(crowd->rightWall->LocalPosition().x, c.half) << c.members << " members";
        EXPECT_FLOAT_EQ(crowd->leftWall->LocalPosition().x, -c.half) << c.members << " members";
    }
}

TEST_F(CrowdControllerTest, WithoutTheAutomaticRangeTheWallsStayAtTheFixedClampUntilItIsSet) {
    // Five wide would give a range of 1 if width counted, which tells it apart from the fixed 2.
    StandIn(0, 5);
    rt.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(crowd->Clamp(), 2) << "the crowd's width does not count";
    EXPECT_FLOAT_EQ(crowd->rightWall->LocalPosition().x, 2);
    // No step follows: setting the clamp moves both walls immediately.
    crowd->SetClamp(1.25f);
    EXPECT_FLOAT_EQ(crowd->clamp, 1.25f);
    EXPECT_FLOAT_EQ(crowd->leftWall->LocalPosition().x, -1.25f);
    EXPECT_FLOAT_EQ(crowd->rightWall->LocalPosition().x, 1.25f);
}

TEST_F(CrowdControllerTest, ADragMovesTheCentreByTheShareOfTheScreenAndStopsAtTheClamp) {
    // 60 pixels on a 720-pixel screen: one unit, short of the clamp of 2.
    Drag(12, 5);
    // A full screen width steers 12 units, so 60 / 720 * 12 = 1.
    EXPECT_NEAR(CentreX(), 1, 1e-5f);
    EXPECT_FLOAT_EQ(crowd->center->LocalPosition().y, 0);
    Drag(12, 5);
    EXPECT_NEAR(CentreX(), 2, 1e-5f) << "exactly at the clamp is allowed";
    // One more frame would add 0.2 and reach 2.2.
    Drag(12, 1);
    EXPECT_FLOAT_EQ(CentreX(), 2) << "past it is not";
    // 300 pixels is five units, one more than the four between the two clamps, so the last frames
    // push against the far side.
    Drag(-12, 25);
    EXPECT_FLOAT_EQ(CentreX(), -2);
}

TEST_F(CrowdControllerTest, AFingerOnATouchScreenSteersAsTheMouseDoes) {
    auto touch = [&](std::vector<TouchPoint> touches) {
        FrameInput f;
        f.input.touches = std::move(touches);
        StepWithInput(rt, f);
    };
    touch({{3, {300, 600}}});
    // Five moves under the same touch id, from 300 down to 240; the empty list afterwards lifts
    // the finger.
    for (float x = 300; x > 240;) touch({{3, {x -= 12, 600}}});
    touch({});
    EXPECT_NEAR(CentreX(), -1, 1e-5f) << "60 pixels to the left";
}

TEST_F(CrowdControllerTest, TheSameDragSteersTheSameAtThirtyAndSixtyFramesASecond) {
    Drag(12, 4, 1.0f / 60.0f);
    float atSixty = CentreX();
    // Back to the middle, or the second drag would add to the first and end at 1.6. Both cover 48
    // pixels, and 48 / 720 * 12 = 0.8.
    crowd->center->SetLocalPosition({0, 0, 0});
    Drag(24, 2, 1.0f / 30.0f);
    EXPECT_NEAR(CentreX(), atSixty, 1e-5f);
    EXPECT_NEAR(atSixty, 0.8f, 1e-5f);
}

TEST_F(CrowdControllerTest, SpawnedMembersStandAtHeightZeroWithinAUnitOfTheCrowdsMiddle) {
    // A tall member lifts the middle of the bounds well above the ground.
    StandIn(1.5f).GetTransform().SetLocalScale({1, 6, 1});
    for (int i = 0; i < 40; ++i) {
        // Measured before spawning, because the new member shifts the middle of the bounds itself.
        Bounds before = TransformPlus::GetBounds<MeshRenderer>(players->GetGameObject());
        crowd->Spawn();
        Transform& t = crowd->playerList.back()->GetTransform();
        EXPECT_EQ(t.Parent(), players);
        EXPECT_FLOAT_EQ(t.LocalPosition().y, 0) << "members start on the ground";
        Vector3 off = t.Position() - before.center;
        EXPECT_LE(std::hypot(off.x, off.z), 1.0f) << "spawn " << i;
        EXPECT_EQ(t.LocalRotation(), (Quaternion{1, 0, 0, 0}));
        EXPECT_TRUE(t.GetGameObject().ActiveInHierarchy());
    }
    EXPECT_EQ(crowd->playerList.size(), 40u);
}

TEST_F(CrowdControllerTest, SpawnPlacesByTheMembersParentWhereverItStands) {
    players->SetLocalPosition({10, 0, -4});
    StandIn(0);
    crowd->Spawn();
    Vector3 at = crowd->playerList.back()->GetTransform().Position();
    // Using the world middle as a local position would add the parent's offset twice and land near
    // (20, -8), over ten units away.
    EXPECT_LE(std::hypot(at.x - 10, at.z + 4), 1.0f) << "beside the crowd, not a parent's offset away";
}

TEST_F(CrowdControllerTest, DeSpawnRemovesTheNewestFirstAndAnEmptyCrowdOnlyReportsGameOver) {
    for (int i = 0; i < 3; ++i) crowd->Spawn();
    // These references outlive the list's own entries, so they can still show that a removed
    // member was destroyed.
    std::vector<Ref<GameObject>> made = crowd->playerList;
    crowd->DeSpawn();
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(made[2]) << "the newest is destroyed";
    ASSERT_EQ(crowd->playerList.size(), 2u);
    EXPECT_EQ(crowd->playerList[0].Get(), made[0].Get());
    EXPECT_EQ(crowd->playerList[1].Get(), made[1].Get());
    crowd->DeSpawn();
    crowd->DeSpawn();
    rt.Step(1.0f / 60.0f);
    EXPECT_FALSE(made[0]);
    EXPECT_TRUE(crowd->playerList.empty());

    // Capturing starts after the real removals, so the single entry can only come from the call on
    // the empty crowd.
    LogCapture log;
    size_t objects = rt.ActiveScene().ObjectCount();
    crowd->DeSpawn();
    rt.Step(1.0f / 60.0f);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "GameOver");
    EXPECT_EQ(rt.ActiveScene().ObjectCount(), objects);
}

TEST_F(CrowdControllerTest, MembersWithBodiesAreDrawnToTheCentreAndFaceTheCrowdsWay) {
    crowd->GetTransform().SetEulerAngles({0, 90, 0});
    crowd->solidity = 2;
    GameObject& m = StandIn(0);
    m.GetTransform().SetPosition({0, 0, 0});
    auto& body = m.AddComponent<Rigidbody>();
    body.useGravity = false;
    // Set in world space, because the crowd's quarter turn has turned its local axes too.
    crowd->center->SetPosition({3, 0, 0});
    rt.Step(1.0f / 60.0f);
    EXPECT_NEAR(body.Velocity().x, 2 * 3, 0.2f) << "solidity times the distance";
    EXPECT_NEAR(glm::dot(m.GetTransform().Forward(), crowd->GetTransform().Forward()), 1, 1e-4f);
    // Three seconds: at a speed of twice the remaining distance, the gap of 3 shrinks to under
    // 0.01, well within the tolerance.
    for (int i = 0; i < 180; ++i) rt.Step(1.0f / 60.0f);
    EXPECT_NEAR(m.GetTransform().Position().x, 3, 0.05f) << "closing in on it";
}

TEST_F(CrowdControllerTest, ACrowdMissingItsCentreSaysSoAndStaysOff) {
    LogCapture log;
    GameObject& go = rt.ActiveScene().CreateObject("Broken");
    {
        // The braces end the pause before activation, so the controller wakes with its template
        // and parent set and its centre still empty.
        Scene::HookPause pause(rt.ActiveScene());
        auto& c = go.AddComponent<CrowdController>();
        c.crowdPlayer = member;
        c.players = players;
    }
    rt.ActiveScene().ActivateTree(go);
    rt.Step(1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("CrowdController on \"Broken\": \"center\" names no object", LogLevel::Error));
    EXPECT_FALSE(go.GetComponent<CrowdController>()->Enabled());
}

}  // namespace
