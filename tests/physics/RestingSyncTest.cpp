/*
 * Builds small scenes of box colliders, lets them rest, then changes one thing: a position, a
 * parent's position, an enabled flag or a layer. Listeners on the boxes write what they touch into
 * the fixture's one log. Settle steps the world and then empties that log, so what is heard
 * afterwards comes from the change and not from the set-up. The last test waits longer, until a
 * body sleeps, and measures how far it is pushed instead of reading the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "tests/physics/TouchLog.h"

using namespace engine;

namespace {

// The physics world copies only what moved or changed since the last step:
// these scenes let everything come to rest first, then change one thing the way
// game code does, and look for the physics to follow.
using Listener = GameTest::TouchLog;

class RestingSyncTest : public ::testing::Test {
protected:
    void SetUp() override { InstallSubsystems(rt); }
    GameObject& Box(const std::string& name, Vector3 pos, bool trigger, Transform* parent = nullptr) {
        GameObject& go = rt.ActiveScene().CreateObject(name, parent);
        go.GetTransform().SetPosition(pos);
        go.AddComponent<BoxCollider>().isTrigger = trigger;
        go.AddComponent<Listener>().log = &log;
        return go;
    }
    void Settle() {
        for (int i = 0; i < 10; ++i) rt.Step(0.02f);
        // Boxes that overlap from the start report it during these steps; those lines must not
        // pass for the result of the change.
        log.clear();
    }
    // Compares whole lines, so "Gate enters Crate" and "Crate enters Gate" are two separate
    // reports, one from each side.
    bool Heard(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    Runtime rt;
    std::vector<std::string> log;
};

TEST_F(RestingSyncTest, TweenedTriggerSweepsOverARestingCrate) {
    Box("Crate", {0, 0, 5}, false);
    GameObject& gate = Box("Gate", {0, 0, 0}, true);
    Settle();
    Tweens::Move(gate.GetTransform(), {0, 0, 5}, 0.2f);
    // Fifteen steps are 0.3 s, which leaves five spare after the tween of 0.2 s.
    for (int i = 0; i < 15; ++i) rt.Step(0.02f);
    EXPECT_TRUE(Heard("Gate enters Crate"));
    EXPECT_TRUE(Heard("Crate enters Gate"));
}

TEST_F(RestingSyncTest, ColliderCarriedByItsParentLeavesTheZone) {
    Box("Zone", {0, 0, 0}, true);
    GameObject& cart = rt.ActiveScene().CreateObject("Cart");
    Box("Seat", {0, 0, 0}, false, &cart.GetTransform());
    Settle();
    cart.GetTransform().SetPosition({0, 0, 10});  // only the parent moves; it has no collider
    rt.Step(0.02f);
    EXPECT_TRUE(Heard("Zone leaves Seat"));
}

TEST_F(RestingSyncTest, ColliderSwitchedOffAndOnIsStillFollowedWhenItMoves) {
    Box("Zone", {0, 0, 10}, true);
    GameObject& card = Box("Card", {0, 0, 0}, false);
    Settle();
    card.GetComponent<BoxCollider>()->SetEnabled(false);
    // The step in between lets the physics see the collider off; switched off and on within one
    // step, the change could go unnoticed.
    rt.Step(0.02f);
    card.GetComponent<BoxCollider>()->SetEnabled(true);
    Settle();
    card.GetTransform().SetPosition({0, 0, 10});
    rt.Step(0.02f);
    EXPECT_TRUE(Heard("Zone enters Card"));
}

TEST_F(RestingSyncTest, ObjectPutOnAnIgnoredLayerLeavesTheZone) {
    Box("Zone", {0, 0, 0}, true);
    GameObject& card = Box("Card", {0, 0, 0}, false);
    // Set before Settle, while both boxes still touch, so that the layer is the one thing changed
    // afterwards. The card then leaves the zone without moving.
    rt.Get<PhysicsWorld>()->IgnoreLayerCollision(0, 9);
    Settle();
    card.SetLayer(9);
    rt.Step(0.02f);
    EXPECT_TRUE(Heard("Zone leaves Card"));
}

TEST_F(RestingSyncTest, KinematicPusherMovedByCodeShovesASleepingBox) {
    GameObject& ground = rt.ActiveScene().CreateObject("Ground");
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    // One unit thick and centred at -0.5, the ground has its top at y 0, and boxes centred at 0.5
    // stand on it.
    ground.AddComponent<BoxCollider>().size = {40, 1, 40};
    GameObject& box = Box("Box", {0, 0.5f, 2}, false);
    box.AddComponent<Rigidbody>();
    GameObject& pusher = Box("Pusher", {0, 0.5f, -2}, false);
    pusher.AddComponent<Rigidbody>().isKinematic = true;
    for (int i = 0; i < 200; ++i) rt.Step(0.02f);
    // Pushing a box that was still awake would prove nothing about waking, so the test stops here
    // if it is.
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping()) << "the box has come to rest";
    float start = box.GetTransform().Position().z;
    // Sixty steps of 0.1 take the pusher from z -2 to 4. Its front face ends at 4.5, so a box in
    // its way has its centre near 5 or beyond, some 3 units from where it started; the check asks
    // for more than 2.
    for (int i = 0; i < 60; ++i) {
        Vector3 p = pusher.GetTransform().Position();
        pusher.GetTransform().SetPosition(p + Vector3(0, 0, 0.1f));
        rt.Step(0.02f);
    }
    EXPECT_GT(box.GetTransform().Position().z, start + 2.0f);
}

}  // namespace
