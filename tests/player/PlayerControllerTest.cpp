#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/SpeedModifier.h"

using namespace engine;
using namespace Tessarin;
using namespace Tessarin::Tools::Player;


namespace {

// A character with a movement controller and a row of three platforms.
class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& s = rt.ActiveScene();
        row = &s.CreateObject("Platforms").GetTransform();
        for (int i = 0; i < 3; ++i) {
            Transform& p = s.CreateObject("Platform" + std::to_string(i), row).GetTransform();
            p.SetLocalPosition({0, 0, -1.5f - 1.2f * static_cast<float>(i)});
            platforms.push_back(&p);
        }
        GameObject& go = s.CreateObject("Player");
        go.SetTag("Player");
        move = &go.AddComponent<PlayerMovementController>();
        move->speed = PlayerController::NormalSpeed;
        player = &go.AddComponent<PlayerController>();
        player->platformParent = row;
        for (auto* p : platforms) player->platforms.emplace_back(p);
        player->movementController = move;
        player->fireRateClampValues = {0.5f, 2.0f};
        player->fireRangeClampValues = {5.0f, 20.0f};
    }

    GameObject& Obstacle(const std::string& name) {
        GameObject& o = rt.ActiveScene().CreateObject(name);
        o.SetTag("Obstacle");
        return o;
    }
    GameObject& Pad(float multiplier) {
        GameObject& o = rt.ActiveScene().CreateObject("Pad");
        o.AddComponent<SpeedModifier>().Data.Multiplier = multiplier;
        return o;
    }

    Runtime rt;
    Transform* row = nullptr;
    std::vector<Transform*> platforms;
    PlayerMovementController* move = nullptr;
    PlayerController* player = nullptr;
};

TEST(PlayerTrailing, FactorsFollowTheFrameTime) {
    struct Case {
        float dt;
        float expected[3];
    };
    const Case cases[] = {
        {1.0f / 60.0f, {0.5f, 1.0f / 3.0f, 1.0f / 6.0f}},
        {0.1f, {1, 1, 1}},
        {0.25f, {1, 1, 1}},
    };
    for (const auto& c : cases)
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(PlayerController::TrailFactor(c.dt, 3, i), c.expected[i], 1e-6f) << "dt " << c.dt << " i " << i;
}

TEST_F(PlayerFixture, PlatformsTrailTheCharacterOnceRunning) {
    player->GetTransform().SetPosition({2, 0, 0});
    rt.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(platforms[0]->LocalPosition().x, 0) << "nothing moves before the level starts";
    EXPECT_FLOAT_EQ(player->GetTransform().Position().z, 0);

    player->StartMovement();
    rt.Step(1.0f / 60.0f);
    EXPECT_NEAR(platforms[0]->LocalPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(platforms[1]->LocalPosition().x, 2.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(platforms[2]->LocalPosition().x, 1.0f / 3.0f, 1e-5f);
    EXPECT_NEAR(player->GetTransform().Position().z, 2.5f / 60.0f, 1e-5f);
    EXPECT_NEAR(row->Position().z, 2.5f / 60.0f, 1e-5f);

    rt.Step(0.1f);
    for (auto* p : platforms) {
        EXPECT_NEAR(p->LocalPosition().x, 2.0f, 1e-5f) << "a long frame snaps every platform";
        EXPECT_FLOAT_EQ(p->LocalPosition().y, 0);
    }
}

TEST_F(PlayerFixture, FireValuesStayInsideTheirClamps) {
    player->SetFireRate(0.1f);
    EXPECT_FLOAT_EQ(player->FireRate(), 0.5f);
    player->SetFireRate(9);
    EXPECT_FLOAT_EQ(player->FireRate(), 2.0f);
    player->SetRange(1);
    EXPECT_FLOAT_EQ(player->Range(), 5.0f);
    player->SetRange(100);
    EXPECT_FLOAT_EQ(player->Range(), 20.0f);
}

TEST_F(PlayerFixture, RepeatedHitsOnOneObstacleSinkIt) {
    GameObject& a = Obstacle("A");
    player->HandleEnter(a);
    EXPECT_FLOAT_EQ(move->speed, -15.0f);
    EXPECT_EQ(player->obstacleHitCounter, 1);
    player->HandleEnter(a);
    EXPECT_EQ(player->obstacleHitCounter, 1);
}

TEST_F(PlayerFixture, PadsScaleTheSpeedAndLeavingResetsIt) {
    struct Case {
        float multiplier;
        float inside;
    };
    for (Case c : {Case{2, 5.0f}, Case{-2, 1.25f}, Case{1, 2.5f}}) {
        move->speed = 2.5f;
        GameObject& pad = Pad(c.multiplier);
        player->HandleEnter(pad);
        EXPECT_FLOAT_EQ(move->speed, c.inside) << c.multiplier;
        move->speed = 7;  // whatever happened meanwhile
        player->HandleExit(pad);
        EXPECT_FLOAT_EQ(move->speed, 2.5f) << c.multiplier;
    }
}

}  // namespace
