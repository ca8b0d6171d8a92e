/*
 * Steps a small physics world and counts the objects Bullet holds, before and after a collider or
 * a joint calls for a body that was kept out. While the body is out, its velocity and sleep state
 * are checked against what Bullet would report. The floor made in SetUp is part of every count.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// A kinematic body with no collider (a model carried by code, a part whose
// collider waits to be switched on) meets nothing, so it stays out of Bullet's
// world; it reads as it would in it, and joins it when it is needed.
class HeldOutBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSubsystems(rt);
        GameObject& floor = rt.ActiveScene().CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        // A box 1 high centred at -0.5 puts the floor's top at y = 0, well below the bodies.
        floor.AddComponent<BoxCollider>().size = {20, 1, 20};
    }
    Rigidbody& Carried(Vector3 at) {
        GameObject& go = rt.ActiveScene().CreateObject("Carried");
        go.GetTransform().SetPosition(at);
        Rigidbody& body = go.AddComponent<Rigidbody>();
        body.isKinematic = true;
        return body;
    }
    size_t InBullet() const { return rt.Get<PhysicsWorld>()->BulletObjectCount(); }
    Runtime rt;
};

TEST_F(HeldOutBodyTest, AColliderlessKinematicBodyStaysOutButMovesAndSleepsAsInBullet) {
    Rigidbody& body = Carried({0, 2, 0});
    rt.Step(0.02f);
    EXPECT_EQ(InBullet(), 1u) << "the floor alone";
    // The position changes before each step, and the step turns the distance covered into a
    // velocity: 0.1 / 0.02 = 5.
    for (int i = 0; i < 3; ++i) {
        body.GetTransform().SetPosition(body.GetTransform().Position() + Vector3(0.1f, 0, 0));
        rt.Step(0.02f);
        EXPECT_NEAR(body.Velocity().x, 5.0f, 1e-3f) << "0.1 a step of 0.02 s, as Bullet tells a moved body's";
        EXPECT_FALSE(body.IsSleeping());
    }
    rt.Step(0.02f);
    EXPECT_NEAR(body.Velocity().x, 0.0f, 1e-6f) << "standing still";
    rt.Step(0.02f);
    EXPECT_TRUE(body.IsSleeping()) << "still for two steps, as a kinematic body in the world";

    body.GetGameObject().AddComponent<BoxCollider>();
    // The count is read after another step, which gives the world the chance to take the body in.
    rt.Step(0.02f);
    EXPECT_EQ(InBullet(), 2u) << "with a collider it meets things, so it joins";
}

TEST_F(HeldOutBodyTest, AJointTyingAHeldOutBodyBringsItIntoTheWorld) {
    Rigidbody& hook = Carried({0, 5, 0});
    GameObject& bob = rt.ActiveScene().CreateObject("Bob");
    bob.GetTransform().SetPosition({0, 4, 0});
    bob.AddComponent<BoxCollider>().size = {0.4f, 1, 0.4f};
    // Left non-kinematic, the bob falls unless the joint holds it; within the second simulated
    // below it would drop far outside the 0.05 tolerance.
    bob.AddComponent<Rigidbody>();
    auto& j = bob.AddComponent<Joint>();
    // Half the box's height of 1, so the bob hangs from its top face at y = 4.5, under the hook at
    // 5.
    j.anchor = {0, 0.5f, 0};
    j.connectedBody = &hook;
    for (float t = 0; t < 1; t += 0.02f) rt.Step(0.02f);
    EXPECT_TRUE(j.IsConnected());
    EXPECT_EQ(InBullet(), 3u) << "the floor, the bob and the hook it hangs from";
    EXPECT_NEAR(bob.GetTransform().Position().y, 4.0f, 0.05f) << "it hangs where it was tied";
}

}  // namespace
