#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/physics/TouchLog.h"

using namespace engine;

namespace {

// Counts the per-frame calls its object gets.
class Ticker : public Component {
public:
    int updates = 0, lateUpdates = 0, fixedUpdates = 0;
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedUpdates; }
};

// A far entry of a level: a crate (a trigger that notes what enters it) under
// the entry's root, and a bomb, a kinematic body that game code moves into it.
class DormantTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallSubsystems(rt);
        Scene& scene = rt.ActiveScene();
        crate = &GameTest::PlaceBox(scene, "Crate", {0, 0, 50}, true, {2, 2, 2});
        crate->GetTransform().SetParent(&entry.GetTransform(), true);
        crate->AddComponent<GameTest::TouchLog>().log = &log;
        ticker = &crate->AddComponent<Ticker>();
        bomb.GetTransform().SetPosition({0, 0, 40});
        bomb.AddComponent<BoxCollider>();
        bomb.AddComponent<Rigidbody>().isKinematic = true;
        bomb.AddComponent<GameTest::TouchLog>().log = &log;
    }
    void Step() { rt.Step(0.02f); }  // one physics step a frame
    void ThrowBombIntoCrate() {
        bomb.GetTransform().SetPosition({0, 0, 50});
        Step();
    }
    bool Heard(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    bool RayHitsCrate() {
        auto hit = Physics::Raycast({0, 5, 50}, {0, -1, 0}, 10);
        return hit && &hit->collider->GetGameObject() == crate;
    }

    Runtime rt;
    GameObject& entry = rt.ActiveScene().CreateObject("Entry");
    GameObject& bomb = rt.ActiveScene().CreateObject("Bomb");
    GameObject* crate = nullptr;
    Ticker* ticker = nullptr;
    std::vector<std::string> log;
};

TEST_F(DormantTest, ADormantEntryMeetsNothingAndGetsNoFrameCallsUntilItWakes) {
    entry.SetDormant(true);
    EXPECT_TRUE(crate->DormantInHierarchy()) << "the crate sleeps with its entry";
    EXPECT_FALSE(crate->DormantSelf());
    Step();
    ThrowBombIntoCrate();
    Step();
    EXPECT_TRUE(log.empty()) << "the bomb passed through a dormant crate: " << (log.empty() ? "" : log.front());
    EXPECT_FALSE(RayHitsCrate()) << "nor does a ray find it";
    EXPECT_EQ(ticker->updates + ticker->lateUpdates + ticker->fixedUpdates, 0);
    EXPECT_EQ(rt.Get<PhysicsWorld>()->ProxyCount(), 1u) << "only the bomb is in the world";

    entry.SetDormant(false);
    EXPECT_FALSE(crate->DormantInHierarchy());
    Step();
    EXPECT_TRUE(Heard("Crate enters Bomb")) << "woken, the crate meets the bomb lying in it at the next step";
    EXPECT_TRUE(Heard("Bomb enters Crate"));
    EXPECT_TRUE(RayHitsCrate());
    EXPECT_EQ(ticker->updates, 1);
    EXPECT_EQ(ticker->lateUpdates, 1);
    EXPECT_EQ(ticker->fixedUpdates, 1);

    log.clear();
    entry.SetDormant(true);
    Step();
    EXPECT_TRUE(Heard("Crate leaves Bomb")) << "falling dormant ends what it touched";
    EXPECT_EQ(ticker->updates, 1);
}

// An awake scene plays as before: the same crate, never dormant, meets the bomb at once.
TEST_F(DormantTest, AnEntryNeverMadeDormantMeetsTheBombTheStepItArrives) {
    Step();
    ThrowBombIntoCrate();
    EXPECT_TRUE(Heard("Crate enters Bomb"));
    EXPECT_EQ(ticker->updates, 2);
}

// Dormancy goes with the hierarchy: what hangs under a dormant object sleeps,
// what is taken out of it wakes, and an object dormant itself stays so when its
// parent wakes.
TEST_F(DormantTest, ObjectsPutUnderADormantParentSleepAndThoseTakenOutWake) {
    entry.SetDormant(true);
    bomb.GetTransform().SetParent(&entry.GetTransform(), true);
    EXPECT_TRUE(bomb.DormantInHierarchy());
    GameObject& made = rt.ActiveScene().CreateObject("Shard", &entry.GetTransform());
    Ticker& shard = made.AddComponent<Ticker>();
    Step();
    EXPECT_EQ(shard.updates, 0) << "made under a dormant parent, it sleeps from the start";
    EXPECT_EQ(rt.Get<PhysicsWorld>()->ProxyCount(), 0u);

    crate->SetDormant(true);
    entry.SetDormant(false);
    EXPECT_TRUE(crate->DormantInHierarchy()) << "dormant itself, the crate stays so";
    EXPECT_FALSE(bomb.DormantInHierarchy());
    Step();
    EXPECT_EQ(shard.updates, 1);
    EXPECT_EQ(ticker->updates, 0);
    EXPECT_EQ(rt.Get<PhysicsWorld>()->ProxyCount(), 1u) << "the bomb is back in the world, the crate is not";

    entry.SetDormant(true);
    bomb.GetTransform().SetParent(nullptr, true);
    EXPECT_FALSE(bomb.DormantInHierarchy()) << "taken out of the dormant entry, the bomb is awake";
    Step();
    EXPECT_EQ(rt.Get<PhysicsWorld>()->ProxyCount(), 1u);
}

// A dormant entry's idle animation and its smoke stand still, and go on from
// where they stood once it wakes.
TEST_F(DormantTest, ADormantEntrysAnimatorAndParticlesStandStillUntilItWakes) {
    auto& animator = crate->AddComponent<Animator>();
    animator.states = {AnimatorState{"Run", AnimationMotion::Run, 0.5f, 1, true, "", ""}};
    auto& smoke = crate->AddComponent<ParticleSystem>();
    smoke.bursts.clear();
    smoke.rateOverTime = 50;
    smoke.looping = true;
    smoke.startLifetime = 10;
    smoke.PlayFeedback();
    entry.SetDormant(true);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(animator.StateTime(), 0) << "the animation did not move";
    EXPECT_EQ(smoke.ParticleCount(), 0) << "nor did the smoke come";
    entry.SetDormant(false);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_GT(animator.StateTime(), 0);
    EXPECT_GT(smoke.ParticleCount(), 0);
}

}  // namespace
