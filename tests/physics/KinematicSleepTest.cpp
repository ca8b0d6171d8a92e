#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tweens.h"
#include "tests/physics/TouchLog.h"

using namespace engine;

namespace {

// A kinematic body that has stood still for a step falls asleep and costs the
// physics nothing until its transform moves again. These scenes move one after
// it has rested for a number of steps, on both sides of that wait, and look for
// every trigger and contact it would have met awake.
class Listener : public GameTest::TouchLog {
public:
    void OnTriggerStay(Collider& o) override { Note("stays in", o); }
    void OnCollisionEnter(Collision& c) override { Note("lands on", *c.collider); }
};

class KinematicSleepTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { InstallSubsystems(rt); }
    GameObject& Box(const std::string& name, Vector3 pos, bool trigger, Vector3 size = {1, 1, 1}) {
        GameObject& go = GameTest::PlaceBox(rt.ActiveScene(), name, pos, trigger, size);
        go.AddComponent<Listener>().log = &log;
        return go;
    }
    GameObject& Kinematic(const std::string& name, Vector3 pos, Vector3 size = {1, 1, 1}) {
        GameObject& go = Box(name, pos, false, size);
        go.AddComponent<Rigidbody>().isKinematic = true;
        return go;
    }
    // Moves the body a little, as game code does, then lets it stand for `still` steps.
    void NudgeAndRest(GameObject& go, int still) {
        go.GetTransform().SetPosition(go.GetTransform().Position() + Vector3(0, 0, 0.5f));
        Step();
        for (int i = 0; i < still; ++i) Step();
    }
    void Step() { rt.Step(0.02f); }
    bool Heard(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    Runtime rt;
    std::vector<std::string> log;
};

TEST_P(KinematicSleepTest, StillBodySleepsAfterOneStillStepWithNoVelocityLeft) {
    GameObject& lift = Kinematic("Lift", {0, 0, -5});
    Step();
    NudgeAndRest(lift, GetParam());
    Rigidbody& body = *lift.GetComponent<Rigidbody>();
    EXPECT_EQ(body.IsSleeping(), GetParam() >= 1);
    if (GetParam() >= 1) {
        EXPECT_LT(glm::length(body.Velocity()), 1e-4f) << "asleep at the speed of standing still";
    }
}

TEST_P(KinematicSleepTest, RestedBodyTweenedIntoAZoneEntersStaysAndLeaves) {
    Box("Zone", {0, 0, 0}, true, {2, 2, 2});
    GameObject& cart = Kinematic("Cart", {0, 0, -6});
    Step();
    NudgeAndRest(cart, GetParam());
    log.clear();
    Tweens::Move(cart.GetTransform(), {0, 0, 0}, 0.1f);
    for (int i = 0; i < 8; ++i) Step();
    EXPECT_TRUE(Heard("Zone enters Cart"));
    EXPECT_TRUE(Heard("Cart enters Zone"));
    log.clear();
    for (int i = 0; i < 5; ++i) Step();  // the cart is asleep in the zone by now
    EXPECT_EQ(std::count(log.begin(), log.end(), "Zone stays in Cart"), 5);
    cart.GetTransform().SetPosition({0, 0, 6});
    Step();
    EXPECT_TRUE(Heard("Zone leaves Cart"));
    EXPECT_TRUE(Heard("Cart leaves Zone"));
}

TEST_P(KinematicSleepTest, RestedTriggerMovedOverASleepingCrateFindsIt) {
    Box("Crate", {0, 0, 4}, false);
    GameObject& gate = Box("Gate", {0, 0, -1}, true);
    gate.AddComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 10; ++i) Step();
    NudgeAndRest(gate, GetParam());
    log.clear();
    gate.GetTransform().SetPosition({0, 0, 4});
    Step();
    EXPECT_TRUE(Heard("Gate enters Crate"));
    EXPECT_TRUE(Heard("Crate enters Gate"));
}

TEST_P(KinematicSleepTest, BallDroppedOnARestedPlatformLandsAndSleepsOnIt) {
    GameObject& platform = Kinematic("Platform", {0, -0.5f, 0}, {6, 1, 6});
    Step();
    NudgeAndRest(platform, GetParam());
    GameObject& ball = rt.ActiveScene().CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 2, 0.5f});
    ball.AddComponent<SphereCollider>().radius = 0.5f;
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<Listener>().log = &log;
    for (int i = 0; i < 200; ++i) Step();
    EXPECT_TRUE(Heard("Ball lands on Platform"));
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.05f) << "on the platform, not through it";
    // A still kinematic body is as good as the ground: what rests on it may sleep.
    EXPECT_TRUE(ball.GetComponent<Rigidbody>()->IsSleeping());
}

// A bomb made where it is to go off: it meets what rests there before it ever moves.
TEST_P(KinematicSleepTest, TriggerMadeInPlaceOverARestedBodyFindsIt) {
    GameObject& card = Kinematic("Card", {0, 0, -0.5f});
    Step();
    NudgeAndRest(card, GetParam());
    GameObject& bomb = rt.ActiveScene().CreateObject("Bomb");
    bomb.GetTransform().SetPosition({0, 0, 0});
    bomb.AddComponent<Rigidbody>().isKinematic = true;
    bomb.AddComponent<SphereCollider>().isTrigger = true;
    Step();
    EXPECT_TRUE(Heard("Card enters Bomb"));
}

// Nothing on the seat or the zone hears stays; the body's own object does.
TEST_P(KinematicSleepTest, RestedBodyHearsItsSeatStayInAQuietZone) {
    GameObject& zone = rt.ActiveScene().CreateObject("Zone");
    zone.AddComponent<BoxCollider>().isTrigger = true;
    GameObject& cart = rt.ActiveScene().CreateObject("Cart");
    cart.GetTransform().SetPosition({0, 0, -6});
    cart.AddComponent<Rigidbody>().isKinematic = true;
    cart.AddComponent<Listener>().log = &log;
    rt.ActiveScene().CreateObject("Seat", &cart.GetTransform()).AddComponent<BoxCollider>();
    Step();
    NudgeAndRest(cart, GetParam());
    cart.GetTransform().SetPosition({0, 0, 0});
    for (int i = 0; i < 6; ++i) Step();
    EXPECT_TRUE(Heard("Cart enters Zone"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cart stays in Zone"), 5);
}

// 0: moved the step before, still awake; 1: the first step asleep; then long asleep.
INSTANTIATE_TEST_SUITE_P(StillSteps, KinematicSleepTest, ::testing::Values(0, 1, 2, 30));

}  // namespace
