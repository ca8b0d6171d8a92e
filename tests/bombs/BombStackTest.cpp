/*
 * The tests drive a stack of three bombs through filling, hopping, throwing, aiming and upgrading.
 * The fixture builds the templates, slots and platforms, wakes the stack and steps one frame,
 * after which the bombs wait in `currentBombs`. A test then starts the launches, by starting the
 * level or calling the stack directly, and moves time on with Run. A launch takes the front bomb
 * out of the list at once, so a test that follows a bomb takes its Ref before starting.
 */
#include <gtest/gtest.h>

#include "game/bombs/BombStackController.h"
#include "game/core/Services.h"
#include "tests/targets/GameplayFixture.h"

using namespace engine;
using namespace Tessarin;

namespace {

class BombStackTest : public Testing::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        player = &AddPlayer(0);
        auto& bombT = templates.CreateObject("Bomb");
        auto& model = templates.CreateObject("Model", &bombT.GetTransform());
        auto& b = bombT.AddComponent<BombController>();
        b.rocket = model;
        b.evolvedBombs = {&model};
        b.crackPrefab = &templates.CreateObject("Crack");
        // The models differ only in name, and tests tell which one a bomb wears by the name of its
        // clone.
        for (int i = 0; i < 3; ++i) models.push_back(&templates.CreateObject("Model" + std::to_string(i)));

        auto& go = scene().CreateObject("Stack");
        go.GetTransform().SetPosition({0, 0, -3});
        // The object stays inactive until its prefab, slots, platforms and models are all set, so
        // the stack does not start up with empty lists.
        go.SetActive(false);
        stack = &go.AddComponent<BombStackController>();
        stack->bombPrefab = b;
        for (int i = 0; i < 3; ++i) {
            auto& slot = scene().CreateObject("Slot", &go.GetTransform());
            // The slots run backwards from the stack: with the stack at z -3 they lie at z -3, -4
            // and -5. The platforms run forwards from z 2 in steps of 1.2.
            slot.GetTransform().SetLocalPosition({0, 0, -1.0f * static_cast<float>(i)});
            stack->bombSlots.emplace_back(slot.GetTransform());
            auto& platform = scene().CreateObject("Platform" + std::to_string(i));
            platform.GetTransform().SetPosition({0, 0.5f, 2.0f + 1.2f * static_cast<float>(i)});
            stack->platforms.emplace_back(platform.GetTransform());
        }
        for (auto* m : models) stack->bombs.emplace_back(*m);
        go.SetActive(true);
        rt.Step(Frame);
    }
    // Makes an object at the given place and registers it with the holder. The order of the calls
    // is the order in the target list, which one test relies on when it erases the first two.
    Transform& Target(const char* name, Vector3 at) {
        auto& go = scene().CreateObject(name);
        go.GetTransform().SetPosition(at);
        holder->AddToList(go.GetTransform());
        return go.GetTransform();
    }

    PlayerController* player = nullptr;
    BombStackController* stack = nullptr;
    std::vector<GameObject*> models;
};

TEST_F(BombStackTest, FillsTheSlotsFromTheStoredBombLevel) {
    ASSERT_EQ(stack->currentBombs.size(), 3u);
    for (auto& b : stack->currentBombs) {
        EXPECT_FLOAT_EQ(b->Damage, 10);
        EXPECT_FLOAT_EQ(b->Distance, player->Range());
        EXPECT_EQ(b->rocket->Name(), "Model0(Clone)");
    }
}

TEST_F(BombStackTest, FirstThrowComesAfterThreeHopsAndTheNextBombLeavesWithIt) {
    // The waits below are written for a fire rate of 1.5 s, so a changed default stops the test
    // here and not at a confusing later check.
    ASSERT_FLOAT_EQ(player->FireRate(), 1.5f);
    Ref<BombController> first = stack->currentBombs[0];
    Ref<BombController> second = stack->currentBombs[1];
    levels->StartGame();
    EXPECT_EQ(stack->currentBombs.size(), 3u) << "one left, one new";
    EXPECT_EQ(stack->currentBombs[0], second);
    // The throw is checked on both sides of its moment: two frames before 1.5 s the bomb is still
    // hopping, and two frames later it is launched.
    Run(1.5f - 2 * Frame);
    EXPECT_FALSE(first->IsLaunched);
    EXPECT_EQ(stack->currentBombs[0], second);
    Run(2 * Frame);
    EXPECT_TRUE(first->IsLaunched);
    EXPECT_NE(stack->currentBombs[0], second) << "the second bomb leaves at 1.5 s";
    EXPECT_EQ(second->GetTransform().Parent(), stack->platforms[0].Get());
    Run(1.05f);
    EXPECT_FALSE(first.IsAlive()) << "an unguided bomb ends with its 1 s arc";
}

TEST_F(BombStackTest, BombThrownAtNothingComesDownExplodesAndLeavesACrack) {
    Ref<BombController> first = stack->currentBombs[0];
    levels->StartGame();
    // Stopping the system only prevents further launches. The bomb already on the platforms hops
    // on and is thrown.
    stack->StopSystem();  // only the first bomb goes
    Run(1.5f);
    ASSERT_TRUE(first->IsLaunched);
    // Place and distance are read now, because the bomb is gone by the time its crack is checked.
    Vector3 thrownFrom = first->GetTransform().Position();
    float distance = first->Distance;
    bool cameDown = false;
    // The bomb is watched frame by frame because the state looked for, alive but no longer
    // launched, lasts only from its landing to the end of its arc.
    for (int i = 0; i < 70 && first.IsAlive(); ++i) {
        rt.Step(Frame);
        if (first.IsAlive() && !first->IsLaunched) cameDown = true;
    }
    EXPECT_TRUE(cameDown) << "it came down upside down and stopped reacting before its arc ended";
    ASSERT_EQ(CountNamed("Crack(Clone)"), 1);
    Transform& crack = scene().Find("Crack(Clone)")->GetTransform();
    EXPECT_NEAR(crack.Position().x, thrownFrom.x, 1e-3f);
    EXPECT_FLOAT_EQ(crack.Position().y, 0.3f);
    EXPECT_NEAR(crack.Position().z, thrownFrom.z + distance, 1.0f) << "where it landed";
    // The crack's own z axis must point straight up or down, and the absolute value accepts
    // either. A result of 0.999 allows a tilt of about 2.5 degrees.
    EXPECT_GT(std::abs(glm::dot(crack.Rotation() * Vector3{0, 0, 1}, Vector3{0, 1, 0})), 0.999f) << "lying flat";
}

// Bombs thrown one after another from the same place come down on one spot: with a spacing, the second leaves no
// crack on the first; without one, each of the three that come down leaves its own.
class CrackSpacingTest : public BombStackTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(CrackSpacingTest, ACrackIsLaidOnlyWhereNoneLiesNear) {
    auto [spacing, cracks] = GetParam();
    for (auto& b : stack->currentBombs) b->crackSpacing = spacing;
    levels->StartGame();
    // At 3.1 s the third bomb has just left the stack, at 3.0 s, and the stop keeps a fourth from
    // following. The third is thrown at 4.5 s and its arc ends at 5.5 s, inside the 5.6 s the two
    // runs add up to, so exactly the three bombs given the spacing come down.
    Run(1.5f + 1.5f + 0.1f);  // the second bomb leaves 1.5 s after the first
    stack->StopSystem();
    Run(2.5f);
    EXPECT_EQ(CountNamed("Crack(Clone)"), cracks);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithout, CrackSpacingTest,
                         ::testing::Values(std::pair{1.2f, 1}, std::pair{0.0f, 3}));

// A bomb thrown from near the road's edge: its crack, 1.4 units across, is laid wholly on the 7-unit road.
class CrackOnTheRoadTest : public BombStackTest, public ::testing::WithParamInterface<std::pair<float, float>> {};

TEST_P(CrackOnTheRoadTest, LiesWhollyOnTheRoad) {
    auto [thrownAt, laidAt] = GetParam();
    Ref<BombController> first = stack->currentBombs[0];
    first->crackPrefab->GetTransform().SetLocalScale({1.4f, 1.4f, 1});
    first->roadHalfWidth = 3.5f;
    // Every platform moves sideways by the same amount, so the bomb hops and flies along one x and
    // would land at `thrownAt`.
    for (auto& platform : stack->platforms) {
        Vector3 p = platform->Position();
        platform->SetPosition({thrownAt, p.y, p.z});
    }
    levels->StartGame();
    stack->StopSystem();
    Run(1.5f);
    ASSERT_TRUE(first->IsLaunched);
    for (int i = 0; i < 70 && first.IsAlive() && first->IsLaunched; ++i) rt.Step(Frame);
    ASSERT_EQ(CountNamed("Crack(Clone)"), 1);
    EXPECT_NEAR(scene().Find("Crack(Clone)")->GetTransform().Position().x, laidAt, 1e-3f);
}

// Half the crack is 0.7, so its centre may lie at most 3.5 - 0.7 = 2.8 from the middle. A throw at
// 3.4 is drawn in to 2.8, one at 2.8 just fits, and one at 2.7 stays where it fell.
INSTANTIATE_TEST_SUITE_P(EdgesAndInside, CrackOnTheRoadTest,
                         ::testing::Values(std::pair{3.4f, 2.8f}, std::pair{-3.4f, -2.8f}, std::pair{2.8f, 2.8f},
                                           std::pair{2.7f, 2.7f}));

TEST_F(BombStackTest, TargetChoiceLooksOnlyAtZ) {
    Transform& aside = Target("Aside", {20, 0, 1});
    Target("Ahead", {0, 0, 3});
    // The target 20 units aside wins because its z is 1 away against 3. From z -10 the two are 11
    // and 13 away, both beyond 8, so nothing is chosen.
    EXPECT_EQ(BombStackController::ChooseTarget(holder->targets, 0, 8).Get(), &aside);
    EXPECT_EQ(BombStackController::ChooseTarget(holder->targets, -10, 8).Get(), nullptr);
    Transform& behind = Target("Behind", {0, 0, -5});
    holder->targets.erase(holder->targets.begin(), holder->targets.begin() + 2);
    // Distance counts in both directions: the target 5 units behind is still chosen.
    EXPECT_EQ(BombStackController::ChooseTarget(holder->targets, 0, 8).Get(), &behind);
}

TEST_F(BombStackTest, GuidedBombFliesAtItsTargetOrOnWhenItIsGone) {
    for (bool targetVanishes : {false, true}) {
        SCOPED_TRACE(targetVanishes);
        holder->targets.clear();
        Transform& target = Target("Target", {3, 1, 9});
        Ref<BombController> b = stack->currentBombs[0];
        b->isGuided = true;
        stack->StartBombingSystem();
        // The three ordinary hops end at 1.5 s and the extra one at 2.0 s, so 1.75 s falls in the
        // middle of the extra hop. The target is destroyed there, after the bomb has picked it but
        // before the throw.
        Run(1.75f);
        ASSERT_FALSE(b->IsLaunched) << "a guided bomb first hops in place for 0.5 s";
        if (targetVanishes) scene().Destroy(target.GetGameObject());
        Run(0.35f);
        ASSERT_TRUE(b.IsAlive());
        EXPECT_TRUE(b->IsLaunched);
        EXPECT_EQ(b->isGuided, !targetVanishes);
        float x = b->GetTransform().Position().x;
        if (targetVanishes) EXPECT_NEAR(x, 0, 1e-3f) << "straight on";
        else EXPECT_GT(x, 0.05f) << "toward the target";
        // The thrown bomb needs up to 1 s to finish its arc, so 1.2 s clears it away before the
        // next pass starts the system again.
        stack->StopSystem();
        Run(1.2f);
    }
}

TEST_F(BombStackTest, AGuidedBombAimsOnlyAtATargetStrictlyWithinItsDistance) {
    stack->platforms[2]->SetPosition({0, 0.5f, 4});  // the throw starts from z 4
    struct Case {
        float ahead;
        bool aims;
    };
    // 8, 7.75 and 4 are exact in a float, so the first target lies at precisely the bomb's
    // distance, z 12, and rounding cannot decide the case.
    for (const Case& k : {Case{8, false}, Case{7.75f, true}}) {
        SCOPED_TRACE(k.ahead);
        holder->targets.clear();
        Target("Target", {3, 1, 4 + k.ahead});
        Ref<BombController> b = stack->currentBombs[0];
        b->isGuided = true;
        b->Distance = 8;
        stack->StartBombingSystem();
        Run(1.75f);
        // With no target the bomb is thrown at 1.5 s and is already flying at 1.75 s, so being
        // launched here means that it did not aim.
        EXPECT_EQ(b->IsLaunched, !k.aims) << "a bomb with a target first hops in place for 0.5 s";
        Run(0.35f);
        ASSERT_TRUE(b.IsAlive());
        if (k.aims) EXPECT_GT(b->GetTransform().Position().x, 0.05f) << "toward the target";
        else EXPECT_NEAR(b->GetTransform().Position().x, 0, 1e-3f) << "straight on";
        stack->StopSystem();
        Run(1.2f);
    }
}

TEST_F(BombStackTest, UpgradingAllBombsBothWays) {
    stack->UpgradeAllBombs(false);
    EXPECT_EQ(stack->currentBombLevel, 1);
    EXPECT_EQ(Main::Services::GetInt("BombLevel", 0), 0);
    EXPECT_EQ(stack->currentBombs[0]->rocket->Name(), "Model1(Clone)");
    // The level rises to 4 although there are only three models; only the choice of model stops at
    // the last one.
    for (int i = 0; i < 3; ++i) stack->UpgradeAllBombs(false);
    EXPECT_EQ(stack->currentBombLevel, 4);
    EXPECT_EQ(stack->currentBombs[0]->rocket->Name(), "Model2(Clone)") << "the last model stays";
    EXPECT_FLOAT_EQ(stack->currentBombs[0]->Damage, 10) << "models are looks only";

    // With `true` the stored level is raised too, but 2 is already the last of the indexes 0 to 2,
    // so it stays while the stack's own level goes on to 5.
    Main::Services::SetInt("BombLevel", 2);
    stack->UpgradeAllBombs(true);
    EXPECT_EQ(Main::Services::GetInt("BombLevel", 0), 2) << "held at the last index";
    EXPECT_EQ(stack->currentBombLevel, 5);
}

TEST_F(BombStackTest, TransitionStopsAndRestartsTheLaunches) {
    levels->StartGame();
    PlayerController::OnTransitionStarted.Invoke();
    // The front bomb is taken after the stop, since starting the level has already launched one.
    // Three seconds would be time for two more launches.
    Ref<BombController> front = stack->currentBombs[0];
    Run(3);
    EXPECT_EQ(stack->currentBombs[0], front);
    PlayerController::OnTransitionEnded.Invoke();
    // No frame is stepped after the event, so the launch must happen within the call itself.
    EXPECT_NE(stack->currentBombs[0], front);
}

}  // namespace
