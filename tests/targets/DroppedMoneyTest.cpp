#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"
#include "game/bombs/BombController.h"
#include "game/targets/FinishCapsule.h"
#include "tests/player/PlayerScene.h"

namespace PlayerTests {
namespace {

// The shipped finish zone on the shipped road, 12 units ahead of a character
// shaped like the runner.
class DroppedMoneyTest : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        Assets::UnloadAll();
        RegisterEngineComponents();
        RegisterGameTypes();
        auto& body = *character->GetComponent<BoxCollider>();
        body.size = {0.7f, 1.8f, 0.7f};
        body.center = {0, 0.9f, 0};
        player->gameplayCamera = &rt.ActiveScene().CreateObject("Camera").GetTransform();  // turned at the line
        GameObject* ground = Assets::Instantiate("Templates/Track/Ground");
        ASSERT_TRUE(ground) << Assets::LastError();
        ground->GetTransform().SetPosition({0, 0, 20});
        ground->GetTransform().GetChild(0)->SetLocalScale({1, 1, 40});  // as a level stretches it
        GameObject* zone = Assets::Instantiate("Templates/Finish/FinishZone");
        ASSERT_TRUE(zone) << Assets::LastError();
        zone->GetTransform().SetPosition({0, 0, 12});
        rt.Step(1.0f / 60.0f);  // the zone builds its rows
    }
    void TearDown() override {
        Assets::UnloadAll();
        PlayerScene::TearDown();
    }
    // The middle capsule of the first row, in the character's lane.
    FinishCapsule& MiddleCapsule() {
        for (FinishCapsule* c : rt.ActiveScene().FindObjectsOfType<FinishCapsule>())
            if (std::fabs(c->GetTransform().Position().x) < 0.1f && std::fabs(c->GetTransform().Position().z - 12) < 0.1f)
                return *c;
        throw std::runtime_error("no middle capsule in the first row");
    }
    // A launched bomb of the shipped kind, put down where it touches the capsule.
    void BombIt(FinishCapsule& capsule, float damage) {
        GameObject* go = Assets::Instantiate("Templates/Bombs/Bomb");
        ASSERT_TRUE(go) << Assets::LastError();
        auto& bomb = *go->GetComponent<BombController>();
        bomb.Damage = damage;
        bomb.IsLaunched = true;
        auto* collider = go->GetComponent<Collider>();
        ASSERT_TRUE(collider);
        collider->SetEnabled(true);
        go->GetTransform().SetPosition(capsule.GetTransform().Position() + Vector3{0, 2, -0.5f});
    }
};

TEST_F(DroppedMoneyTest, BurstCapsuleDropsItsMoneyOnTheRoadAndTheRunnerCollectsIt) {
    FinishCapsule& capsule = MiddleCapsule();
    Ref<GameObject> money = capsule.money;
    ASSERT_TRUE(money);
    BombIt(capsule, 5);
    Wait(0.1f);
    ASSERT_FALSE(capsule.GetGameObject().ActiveSelf()) << "five hit points, five damage";
    Wait(2);
    ASSERT_TRUE(money);
    float restingY = money->GetTransform().Position().y;
    EXPECT_GT(restingY, 0.2f) << "on the road, not through it";
    EXPECT_LT(restingY, 0.5f) << "down on the road";
    Wait(2);
    EXPECT_NEAR(money->GetTransform().Position().y, restingY, 0.01f) << "and it stays there";
    EXPECT_NEAR(money->GetTransform().Position().z, 12, 0.5f) << "where the capsule stood";

    int before = data->Money();
    StartLevel();
    Wait(6);  // the character runs through the gap the capsule left
    EXPECT_FALSE(money) << "picked up";
    EXPECT_EQ(data->Money(), before + data->EndGameMoneyDrop);
}

}  // namespace
}  // namespace PlayerTests
