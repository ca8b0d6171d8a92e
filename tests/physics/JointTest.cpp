#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

// A box hanging by a joint from a fixed (kinematic) box above it: the joint's
// anchor is the top of the hanging box, where the two meet.
class JointTest : public ::testing::Test {
protected:
    void SetUp() override { InstallSubsystems(rt); }
    GameObject& Box(const char* name, Vector3 at, bool kinematic) {
        GameObject& go = rt.ActiveScene().CreateObject(name);
        go.GetTransform().SetPosition(at);
        go.AddComponent<BoxCollider>().size = {0.4f, 1, 0.4f};
        go.AddComponent<Rigidbody>().isKinematic = kinematic;
        return go;
    }
    Joint& Hang(float swingLimit) {
        GameObject& hook = Box("Hook", {0, 5, 0}, true);
        GameObject& bob = Box("Bob", {0, 4, 0}, false);
        auto& j = bob.AddComponent<Joint>();
        j.connectedBody = hook.GetComponent<Rigidbody>();
        j.anchor = {0, 0.5f, 0};
        j.swingLimit = swingLimit;
        return j;
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) rt.Step(0.02f);
    }
    // Degrees between the bob's hanging line (pivot to centre) and straight down.
    static float Tilt(const GameObject& bob) {
        Vector3 line = bob.GetTransform().Position() - Vector3(0, 4.5f, 0);
        return glm::degrees(std::acos(std::clamp(-line.y / glm::length(line), -1.0f, 1.0f)));
    }
    Runtime rt;
};

TEST_F(JointTest, AJointHoldsABodyAtItsAnchorWhereItWouldFallWithout) {
    struct Case {
        bool joined;
        bool hangs;
    };
    for (Case k : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(k.joined);
        rt.ActiveScene().DestroyAll();
        Joint& j = Hang(45);
        j.SetEnabled(k.joined);
        GameObject& bob = j.GetGameObject();
        Wait(2);
        float drop = 4 - bob.GetTransform().Position().y;
        if (k.hangs) EXPECT_LT(std::fabs(drop), 0.05f) << "it hangs where it was tied";
        else EXPECT_GT(drop, 5) << "it falls";
        EXPECT_EQ(j.IsConnected(), k.joined);
    }
}

TEST_F(JointTest, ASwingStaysWithinTheLimitOfTheCone) {
    struct Case {
        float limit;
        float most;   // the widest swing allowed, with the give of a soft limit
        float least;  // the swing this push gives up to the limit (unlimited, it would go over the top)
    };
    for (Case k : {Case{10, 22, 0}, Case{90, 100, 40}}) {
        SCOPED_TRACE(k.limit);
        rt.ActiveScene().DestroyAll();
        Joint& j = Hang(k.limit);
        rt.Step(0.02f);
        GameObject& bob = j.GetGameObject();
        bob.GetComponent<Rigidbody>()->AddImpulse({6, 0, 0});
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            rt.Step(0.02f);
            widest = std::max(widest, Tilt(bob));
        }
        EXPECT_LE(widest, k.most);
        EXPECT_GE(widest, k.least);
    }
}

TEST_F(JointTest, ATwistAboutTheAxisStaysWithinItsLimit) {
    struct Case {
        float limit;
        float most;   // the widest twist allowed, with the give of a soft limit
        float least;  // the twist this spin gives up to the limit (unlimited, it spins round and round)
    };
    for (Case k : {Case{10, 22, 0}, Case{90, 100, 40}}) {
        SCOPED_TRACE(k.limit);
        rt.ActiveScene().DestroyAll();
        Joint& j = Hang(45);
        j.twistLimit = k.limit;
        rt.Step(0.02f);
        GameObject& bob = j.GetGameObject();
        bob.GetComponent<Rigidbody>()->AddTorque({0, 0.1f, 0}, ForceMode::Impulse);
        float widest = 0;
        for (int i = 0; i < 100; ++i) {
            rt.Step(0.02f);
            Quaternion q = bob.GetTransform().Rotation();
            float twist = glm::degrees(2 * std::atan2(std::fabs(q.y), std::fabs(q.w)));
            widest = std::max(widest, twist);
        }
        EXPECT_LE(widest, k.most);
        EXPECT_GE(widest, k.least);
    }
}

// A heavy weight hanging from a light link hanging from the hook: the fewer
// rounds the solver gives the chain, the more its joints give under the weight.
TEST_F(JointTest, TheBodiesOfAChainSetItsSolverRoundsAndTheMostAnyAsksForCounts) {
    struct Case {
        int linkRounds, weightRounds;
        bool stiff;  // as stiff as in the world's ten rounds
    };
    for (Case k : {Case{0, 0, true}, Case{1, 1, false}, Case{1, 0, true}, Case{10, 1, true}}) {
        SCOPED_TRACE(testing::Message() << k.linkRounds << " " << k.weightRounds);
        rt.ActiveScene().DestroyAll();
        Joint& link = Hang(45);
        GameObject& weight = Box("Weight", {0, 3, 0}, false);
        weight.GetComponent<Rigidbody>()->mass = 40;
        auto& j = weight.AddComponent<Joint>();
        j.connectedBody = link.GetGameObject().GetComponent<Rigidbody>();
        j.anchor = {0, 0.5f, 0};
        link.GetGameObject().GetComponent<Rigidbody>()->solverIterations = k.linkRounds;
        weight.GetComponent<Rigidbody>()->solverIterations = k.weightRounds;
        Wait(1);
        float sag = 3 - weight.GetTransform().Position().y;
        if (k.stiff) EXPECT_LT(sag, 0.005f) << "the joints hold the weight where it was tied";
        else EXPECT_GT(sag, 0.01f) << "in one round a step the joints give under the weight";
    }
}

// A joint that could not tie is looked at again only when something can have
// changed for it: a body made or let go, or another body named.
TEST_F(JointTest, AJointTiesOnceItIsGivenABodyOrItsBodyIsMade) {
    GameObject& hook = Box("Hook", {0, 5, 0}, true);
    GameObject& bob = rt.ActiveScene().CreateObject("Bob");
    bob.GetTransform().SetPosition({0, 4, 0});
    bob.AddComponent<BoxCollider>().size = {0.4f, 1, 0.4f};
    auto& j = bob.AddComponent<Joint>();
    j.anchor = {0, 0.5f, 0};
    Wait(0.1f);
    EXPECT_FALSE(j.IsConnected()) << "no body on either side";

    bob.AddComponent<Rigidbody>();
    Wait(0.1f);
    EXPECT_FALSE(j.IsConnected()) << "no body to tie to";

    j.connectedBody = hook.GetComponent<Rigidbody>();
    rt.Step(0.02f);
    EXPECT_TRUE(j.IsConnected()) << "named a body, it ties in the next step";
}

TEST_F(JointTest, AJointWaitsForItsOwnBodyToBeMade) {
    GameObject& hook = Box("Hook", {0, 5, 0}, true);
    GameObject& bob = rt.ActiveScene().CreateObject("Bob");
    bob.GetTransform().SetPosition({0, 4, 0});
    auto& j = bob.AddComponent<Joint>();
    j.connectedBody = hook.GetComponent<Rigidbody>();
    j.anchor = {0, 0.5f, 0};
    Wait(0.1f);
    EXPECT_FALSE(j.IsConnected());
    bob.AddComponent<Rigidbody>();
    rt.Step(0.02f);
    EXPECT_TRUE(j.IsConnected()) << "its body made, it ties in the next step";
}

TEST_F(JointTest, ATieNeedsADynamicBodyAndEndsWithEitherBody) {
    Joint& j = Hang(45);
    Rigidbody& bob = *j.GetGameObject().GetComponent<Rigidbody>();
    bob.SetKinematic(true);
    rt.Step(0.02f);
    EXPECT_FALSE(j.IsConnected()) << "two kinematic bodies have nothing to tie";
    bob.SetKinematic(false);
    rt.Step(0.02f);
    EXPECT_TRUE(j.IsConnected());
    float y = j.GetTransform().Position().y;
    Wait(0.5f);
    EXPECT_NEAR(j.GetTransform().Position().y, y, 0.05f) << "rebuilt dynamic, it is tied again at once";

    rt.ActiveScene().Destroy(*rt.ActiveScene().Find("Hook"));
    Wait(0.1f);
    EXPECT_FALSE(j.IsConnected());
    EXPECT_LT(j.GetTransform().Position().y, y - 0.01f) << "with the hook gone it falls";
}

}  // namespace
