#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/content/Records.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "game/bombs/BombController.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/targets/EnemyController.h"
#include "game/targets/TargetHolder.h"
#include "tests/player/PlayerScene.h"

namespace PlayerTests {
namespace {

// The character of the player tests, standing at z 0, and the shipped enemy
// placed ahead of it.
class EnemyTest : public PlayerScene {
protected:
    void SetUp() override {
        PlayerScene::SetUp();
        Assets::UnloadAll();
        RegisterEngineComponents();
        RegisterGameTypes();
        Main::RunTally::Reset();
        Main::Services::SetFloat("INCOME", 1);
        holder = &rt.ActiveScene().CreateObject("Targets").AddComponent<TargetHolder>();
    }
    void TearDown() override {
        Assets::UnloadAll();
        PlayerScene::TearDown();
    }
    EnemyController& Enemy(float z, const std::string& params = "", float x = 0) {
        GameObject* go = Assets::Instantiate("Templates/Targets/Enemy");
        EXPECT_TRUE(go) << Assets::LastError();
        auto& e = *go->GetComponent<EnemyController>();
        e.LoadParameters(params);
        go->GetTransform().SetPosition({x, 0, z});
        return e;
    }
    bool Registered(const EnemyController& e) const {
        return std::any_of(holder->targets.begin(), holder->targets.end(),
                           [&](const Ref<Transform>& t) { return t.Get() == &e.GetTransform(); });
    }
    static bool Running(const EnemyController& e) { return e.anim->CurrentState() == "Run"; }
    static std::vector<Rigidbody*> Bodies(const EnemyController& e) {
        return e.GetGameObject().GetComponentsInChildren<Rigidbody>();
    }
    TargetHolder* holder = nullptr;
};

// The character stands at z 0 while the level is in `state`.
TEST_F(EnemyTest, RunsOnlyOnceTheCharacterIsWithinTwentyUnitsAndSinksWithinFour) {
    using Main::GameStates;
    struct Case {
        float z;
        bool canMove;
        GameStates state;
        bool triggered;  // the run trigger is used up
        bool runs;
        bool sinks;
    };
    const Case cases[] = {
        {20.0f, true, GameStates::OnGame, false, false, false},  // exactly 20 ahead: not yet
        {19.99f, true, GameStates::OnGame, true, true, false},
        {19.99f, false, GameStates::OnGame, true, false, false},  // the trigger is spent, the enemy stays
        {19.99f, true, GameStates::Tutorial, true, true, false},
        {19.99f, true, GameStates::PreGame, false, false, false},
        // Standing ones for the sinking, which a run would carry past the line.
        {4.0f, false, GameStates::OnGame, true, false, false},  // exactly 4 ahead: not sinking yet
        {3.99f, false, GameStates::OnGame, true, false, true},
        {3.99f, true, GameStates::OnGame, true, true, true},  // it goes down running
        {3.99f, true, GameStates::Win, false, false, false},
        {3.99f, true, GameStates::Fail, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.z << " canMove " << k.canMove << " state " << static_cast<int>(k.state));
        data->SetGameState(k.state);
        EnemyController& e = Enemy(k.z, k.canMove ? "" : "{\"CanMove\": false}");
        Ref<GameObject> go(e.GetGameObject());
        rt.Step(1.0f / 60.0f);
        rt.Step(1.0f / 60.0f);
        EXPECT_EQ(e.isMoving, k.triggered);
        EXPECT_EQ(e.IsSinking(), k.sinks);
        EXPECT_EQ(Registered(e), !k.sinks) << "a sinking enemy is no target any more";
        Wait(0.4f);
        ASSERT_TRUE(go);
        EXPECT_EQ(Running(e), k.runs);
        float ran = k.z - e.GetTransform().Position().z;
        if (k.runs) EXPECT_NEAR(ran, 3 * 0.4f, 0.15f) << "3 units a second along its route";
        else EXPECT_FLOAT_EQ(ran, 0);
        rt.ActiveScene().Destroy(*go);
        Wait(0.1f);
    }
}

// An enemy that is not shot down comes at the character: a live one sinks into the ground unpaid as the
// character comes within 4 units of it, and neither it nor one that fell first ever throws the character back.
TEST_F(EnemyTest, AnEnemyThatReachesTheCharacterSinksAndNeverThrowsItBack) {
    for (bool shotFirst : {false, true}) {
        SCOPED_TRACE(shotFirst ? "shot first" : "alive");
        EnemyController& e = Enemy(30);
        Ref<GameObject> go(e.GetGameObject());
        character->GetTransform().SetPosition({0, 0, 0});
        StartLevel();
        float lowest = move->speed;
        bool sank = false;
        float gapAtSinking = -1;
        for (int i = 0; i < 60 * 14 && go; ++i) {
            float gap = e.GetTransform().Position().z - character->GetTransform().Position().z;
            if (shotFirst && !e.isDead && gap < 6) e.Die();
            rt.Step(1.0f / 60.0f);
            lowest = std::min(lowest, move->speed);
            if (go && !sank && e.IsSinking()) gapAtSinking = gap;
            if (go) sank = sank || e.IsSinking();
        }
        EXPECT_FALSE(go) << "gone, shot or sunk";
        EXPECT_EQ(sank, !shotFirst);
        if (!shotFirst) {
            EXPECT_LE(gapAtSinking, 4.0f + 0.2f) << "it sank as the character came within 4 units";
        }
        EXPECT_GE(lowest, PlayerController::NormalSpeed) << "nobody is thrown back";
        EXPECT_EQ(data->Money(), shotFirst ? 10 : 0);
        EXPECT_EQ(Main::RunTally::enemiesKilled.Value(), shotFirst ? 1 : 0);
        Main::RunTally::Reset();
        data->SetMoney(0);
        Wait(1);
        move->speed = PlayerController::NormalSpeed;
    }
}

TEST_F(EnemyTest, HitsTakeHitPointsAndTheLastOnePaysOnceByTheStoredIncome) {
    struct Case {
        float income;
        std::vector<float> hits;
        bool blastFirst;
        bool dead;
        int pay;
        float health;
    };
    const Case cases[] = {
        {1, {1.5f}, false, false, 0, 1.5f},
        {1, {1.5f, 1.5f}, false, true, 10, 0},       // 3 hit points hit for 1.5 twice: down on the second
        {1, {1.5f, 1.5f, 1.5f}, false, true, 10, -1.5f},  // a hit after death counts down but pays nothing
        {1, {}, true, true, 10, 3},                   // a blast fells it whatever its hit points
        {1, {1}, true, true, 10, 2},                  // and a later hit does not pay again
        {2.9f, {3}, false, true, 20, 0},              // the whole part of the income
        {0.99f, {3}, false, true, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "income " << k.income << ", " << k.hits.size() << " hits");
        Main::Services::SetFloat("INCOME", k.income);
        data->SetMoney(0);
        Main::RunTally::Reset();
        EnemyController& e = Enemy(40);
        rt.Step(1.0f / 60.0f);
        if (k.blastFirst) e.Die();
        for (float h : k.hits) e.TakeHit(h);
        EXPECT_EQ(e.isDead, k.dead);
        EXPECT_EQ(data->Money(), k.pay);
        if (k.dead) {
            EXPECT_EQ(Main::Services::GetInt("Money", -1), k.pay) << "stored";
        }
        EXPECT_FLOAT_EQ(e.currentHealth, k.health);
        EXPECT_EQ(Registered(e), !k.dead);
        EXPECT_EQ(Main::RunTally::enemiesKilled.Value(), k.dead ? 1 : 0);
        rt.ActiveScene().Destroy(e.GetGameObject());
        rt.Step(1.0f / 60.0f);
    }
}

TEST_F(EnemyTest, AHitFlashesTheWholeFigureWhiteAndBack) {
    EnemyController& e = Enemy(40);
    rt.Step(1.0f / 60.0f);
    std::vector<MeshRenderer*> parts = e.GetGameObject().GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(parts.size(), 7u);
    const Color worn = e.mr->SharedMaterial()->color;
    e.TakeHit(1);
    Wait(0.1f);
    for (MeshRenderer* r : parts) {
        SCOPED_TRACE(r->GetGameObject().Name());
        EXPECT_NEAR(r->SharedMaterial()->color.g, 1, 0.05f);
        EXPECT_NEAR(r->SharedMaterial()->color.b, 1, 0.05f);
    }
    Wait(0.15f);
    for (MeshRenderer* r : parts) EXPECT_NEAR(r->SharedMaterial()->color.g, worn.g, 1e-3f);
    EXPECT_FALSE(e.isDead);
}

// The shipped bomb, launched into the enemy's trigger, fells every enemy
// whose collider lies within 2 units of the one it hit, whatever their hit
// points: a neighbour's trigger is half a unit wide either side.
TEST_F(EnemyTest, ABombFellsTheEnemyItHitsAndItsNeighboursWithinTwoUnits) {
    struct Case {
        float apart;
        bool neighbourFalls;
    };
    for (Case k : {Case{2.4f, true}, Case{2.6f, false}}) {
        SCOPED_TRACE(k.apart);
        Main::RunTally::Reset();
        data->SetMoney(0);
        EnemyController& hit = Enemy(40, "{\"Health\": 50}");
        EnemyController& neighbour = Enemy(40, "{\"Health\": 50}", k.apart);
        rt.Step(1.0f / 60.0f);
        GameObject* bomb = Assets::Instantiate("Templates/Bombs/Bomb");
        ASSERT_TRUE(bomb) << Assets::LastError();
        auto& b = *bomb->GetComponent<BombController>();
        b.Damage = 1;
        b.IsLaunched = true;
        // In flight: from 3 units short of the enemy into its trigger.
        bomb->GetTransform().SetPosition({-0.3f, 2.5f, 37});
        for (auto* c : bomb->GetComponents<Collider>()) c->SetEnabled(true);
        Tweens::Move(bomb->GetTransform(), {-0.3f, 2.5f, 40}, 0.2f).SetEase(Ease::Linear);
        Ref<GameObject> thrown(*bomb);
        Wait(0.3f);
        EXPECT_FALSE(thrown) << "the bomb is spent on the enemy";
        EXPECT_TRUE(hit.isDead);
        EXPECT_FLOAT_EQ(hit.currentHealth, 49);
        EXPECT_EQ(neighbour.isDead, k.neighbourFalls);
        EXPECT_EQ(data->Money(), k.neighbourFalls ? 20 : 10);
        EXPECT_EQ(Main::RunTally::enemiesKilled.Value(), k.neighbourFalls ? 2 : 1);
        for (Rigidbody* body : Bodies(hit)) EXPECT_FALSE(body->IsKinematic()) << body->GetGameObject().Name();
        for (Rigidbody* body : Bodies(hit)) EXPECT_GT(glm::length(body->Velocity()), 1) << "thrown by the blast";
        rt.ActiveScene().Destroy(hit.GetGameObject());
        rt.ActiveScene().Destroy(neighbour.GetGameObject());
        Wait(0.1f);
    }
}

TEST_F(EnemyTest, ParametersTravelAsJson) {
    EnemyController& e = Enemy(40);
    e.LoadParameters("{\"Health\": 7, \"Other\": 1}");
    EXPECT_FLOAT_EQ(e.Health(), 7);
    EXPECT_TRUE(e.CanMove());
    e.LoadParameters("{}");
    e.LoadParameters("");
    EXPECT_FLOAT_EQ(e.Data.Health, 7) << "absent members keep their values";
    e.LoadParameters("{\"CanMove\": false}");
    EXPECT_FALSE(e.Data.CanMove);
    EXPECT_EQ(e.SaveParameters(), "{\n    \"CanMove\": false,\n    \"Health\": 7.0\n}");
    EXPECT_THROW(e.LoadParameters("{\"Health\": \"x\"}"), RecordError);
    LogCapture log;
    e.LoadParameters("{\"Health\": 0}");
    EXPECT_FLOAT_EQ(e.Data.Health, 1) << "no enemy starts without hit points";
    EXPECT_TRUE(log.Contains("Health"));
}

}  // namespace
}  // namespace PlayerTests
