/*
 * Follows a single enemy through a played level, from the first thrown bomb to its removal. The
 * fixture swaps in a four-entry level; the test starts the game, then the level, and steps until
 * the enemy dies. Payment is checked at that point, the ragdoll about 2.2 seconds later and the
 * removal last, so the order of the blocks is the timeline itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/paths/Path.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "game/targets/EnemyController.h"
#include "game/targets/TargetHolder.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

// The game scene with a level of the rig, the road and one standing enemy of
// three hit points 24 units ahead in the runner's lane; the bomb stack throws
// at it once the level starts.
class EnemyLevelTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        // CanMove is false so that the enemy holds z 24; with it on, an enemy starts running once
        // the character is within 20 units.
        UseLevel(
            "content-enemy", std::vector<std::string>{
                                 LayoutEntry("Templates/Rig/Rig", 0, 0, 0), LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                 LayoutEntry("Templates/Targets/Enemy", 0, 0, 24, "{\"CanMove\": false}"),
                                 LayoutEntry("Templates/Finish/FinishZone", 0, 0, 80)});
    }
    void Frame() { rt->Step(1.0f / 60.0f); }
};

TEST_F(EnemyLevelTest, ABombedEnemyPaysByTheIncomeAndFallsAsARagdollThatComesToRest) {
    // The fraction tells the possible formulas apart: 10 times the whole part is 20, while
    // multiplying first would give 29 and rounding the income 30.
    Main::Services::SetFloat("INCOME", 2.9f);
    StartGame();
    Frame();
    auto* enemy = rt->ActiveScene().FindObjectOfType<EnemyController>();
    ASSERT_TRUE(enemy);
    // The Ref turns false once the object is destroyed, which the raw enemy pointer cannot show.
    // The enemy, bodies and joints pointers may be used only while it holds.
    Ref<GameObject> go(enemy->GetGameObject());
    Main::CORE::LEVELMANAGER->StartGame();
    for (int i = 0; i < 60 * 10 && !enemy->isDead; ++i) Frame();
    ASSERT_TRUE(enemy->isDead) << "the bombs reach an enemy standing in the lane";
    EXPECT_GE(Main::RunTally::bombsThrown.Value(), 1);
    EXPECT_EQ(Main::CORE::DATA->Money(), 20) << "InGameMoneyDrop 10 times the whole part of 2.9";
    EXPECT_EQ(Main::Services::GetInt("Money", 0), 20);
    EXPECT_EQ(Main::RunTally::enemiesKilled.Value(), 1);
    EXPECT_TRUE(TargetHolder::Instance->targets.empty());

    std::vector<Rigidbody*> bodies = enemy->GetGameObject().GetComponentsInChildren<Rigidbody>();
    std::vector<Joint*> joints = enemy->GetGameObject().GetComponentsInChildren<Joint>();
    ASSERT_EQ(bodies.size(), 7u);
    ASSERT_EQ(joints.size(), 6u);
    Frame();
    for (Joint* j : joints) EXPECT_TRUE(j->IsConnected()) << j->GetGameObject().Name();
    float highest = 0;
    // 132 frames, plus the one before, put the checks about 2.2 s after the death. The 30 frames
    // further down reach about 2.7 s, so a removal at 2.5 s falls between the two.
    for (int i = 0; i < 60 * 2.2; ++i) {
        Frame();
        for (Rigidbody* b : bodies) highest = std::max(highest, b->GetTransform().Position().y);
    }
    ASSERT_TRUE(go) << "still there, fading, 2.2 s after it fell";
    EXPECT_GT(highest, 2.2f) << "the blast throws it up";
    for (Rigidbody* b : bodies) {
        SCOPED_TRACE(b->GetGameObject().Name());
        EXPECT_FALSE(b->IsKinematic());
        EXPECT_LT(glm::length(b->Velocity()), 0.3f) << "at rest";
        EXPECT_LT(glm::length(b->AngularVelocity()), 1.0f);
        float y = b->GetTransform().Position().y;
        EXPECT_GT(y, 0) << "on the road";
        EXPECT_LT(y, 0.6f) << "lying down";
    }
    // The limbs still hang together where their joints tie them.
    for (Joint* j : joints) {
        // The anchor goes from the joint's own space to the world and is compared with the
        // connected body's origin, not with a matching point on it, so the limit leaves room for
        // that offset.
        Vector3 pivot = j->GetTransform().TransformPoint(j->anchor);
        Vector3 other = j->connectedBody->GetTransform().Position();
        EXPECT_LT(glm::length(pivot - other), 0.75f) << j->GetGameObject().Name();
    }
    EXPECT_LT(enemy->mr->SharedMaterial()->color.a, 1) << "fading";
    for (int i = 0; i < 30 && go; ++i) Frame();
    EXPECT_FALSE(go) << "gone about 2.5 s after it fell";
    EXPECT_EQ(rt->ActiveScene().FindObjectOfType<Path>(), nullptr) << "its route goes with it";
}

}  // namespace
