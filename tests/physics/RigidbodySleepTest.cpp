/*
 * Sets crates on a floor and checks when they fall asleep and which of them collide, as decided by
 * settings on each body. Crate returns the new body so that a test can change its delay, sleep
 * speed or group before the first step that concerns it. Tests with several cases clear the scene
 * and call SetUp again, because DestroyAll removes the floor as well.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// Unit crates on a wide floor, stepped at the game's fixed step.
class RigidbodySleepTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSubsystems(rt);
        GameObject& floor = rt.ActiveScene().CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    }
    // The floor's top is at y 0, so a unit crate made at 0.5 already stands on it and has no fall
    // to finish first.
    Rigidbody& Crate(Vector3 at) {
        GameObject& go = rt.ActiveScene().CreateObject("Crate");
        go.GetTransform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        return go.AddComponent<Rigidbody>();
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) rt.Step(0.02f);
    }
    Runtime rt;
};

TEST_F(RigidbodySleepTest, AStillBodySleepsOnceItsOwnDelayIsOver) {
    struct Case {
        float delay;
        float awakeAt;   // seconds after it was set down, still awake
        float asleepAt;  // and asleep
    };
    // Each delay lies between its two times, 0.25 between 0.15 and 0.4, with room for a step more
    // or less from rounding in Wait.
    for (Case k : {Case{0.25f, 0.15f, 0.4f}, Case{Rigidbody::MaxSleepDelay, 1.8f, 2.2f}}) {
        SCOPED_TRACE(k.delay);
        rt.ActiveScene().DestroyAll();
        SetUp();
        Rigidbody& crate = Crate({0, 0.5f, 0});
        crate.sleepDelay = k.delay;
        Wait(k.awakeAt);
        EXPECT_FALSE(crate.IsSleeping());
        // Waits just the remainder, since the crate's time has been running since it was set down.
        Wait(k.asleepAt - k.awakeAt);
        EXPECT_TRUE(crate.IsSleeping());
    }
}

TEST_F(RigidbodySleepTest, AMovingBodyDoesNotSleepHoweverShortItsDelay) {
    Rigidbody& crate = Crate({0, 0.5f, 0});
    // With no delay, speed alone decides: 2 is above the limit of 0.5 and keeps it awake, 0.3 is
    // below and lets it sleep.
    crate.sleepDelay = 0;
    crate.sleepVelocity = 0.5f;
    Wait(0.1f);
    crate.SetVelocity({2, 0, 0});
    rt.Step(0.02f);
    EXPECT_FALSE(crate.IsSleeping()) << "sliding at 2 units a second";
    crate.SetVelocity({0.3f, 0, 0});
    Wait(0.1f);
    EXPECT_TRUE(crate.IsSleeping()) << "slower than its sleep speed";
}

TEST_F(RigidbodySleepTest, BodiesOfOneCollisionGroupFallThroughEachOther) {
    struct Case {
        int lower, upper;
        bool stacks;
    };
    // Group 0 is no group: two crates of 0 still stack, while two of 1 pass through each other.
    for (Case k : {Case{1, 1, false}, Case{1, 2, true}, Case{0, 0, true}, Case{0, 1, true}}) {
        SCOPED_TRACE(testing::Message() << k.lower << " under " << k.upper);
        rt.ActiveScene().DestroyAll();
        SetUp();
        Crate({0, 0.5f, 0}).collisionGroup = k.lower;
        // Its underside starts at 1.5, half a unit above the lower crate. It comes to rest centred
        // at 1.5 if they collide and at 0.5 if they do not.
        Rigidbody& upper = Crate({0, 2, 0});
        upper.collisionGroup = k.upper;
        Wait(1.5f);
        float y = upper.GetTransform().Position().y;
        if (k.stacks) EXPECT_NEAR(y, 1.5f, 0.1f) << "on top of the lower crate";
        else EXPECT_NEAR(y, 0.5f, 0.1f) << "through it, on the floor";
    }
}

}  // namespace
