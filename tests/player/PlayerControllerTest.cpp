/*
 * Checks how the character's speed, fire values and money, and the platforms trailing it, respond
 * to frames, stored settings and objects touched. The first test calls the trailing formula
 * directly; the others use the fixture's scene, where one frame has already run and the level has
 * not started. Contact is made by StepInto, which moves the character onto an object and steps
 * physics once, and ended by StepAway. Stored settings are shared state, so the tests that change
 * the fire rate or income write a plain value back at the end.
 */
#include <gtest/gtest.h>

#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "tests/player/PlayerScene.h"

namespace PlayerTests {
namespace {

// At 1/60 s the three factors stand as 3:2:1, so platforms further back follow more slowly. From
// 0.1 s on they are all exactly 1, so a long frame can't carry a platform past the character.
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

TEST_F(PlayerScene, NothingMovesUntilTheLevelStarts) {
    player->GetTransform().SetPosition({2, 0, 0});
    rt.Step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(platforms[0]->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(player->GetTransform().Position().z, 0);

    StartLevel();
    rt.Step(1.0f / 60.0f);
    // Each platform covers its factor of the 2 units to the character: 2 × 1/2, 2 × 1/3 and 2 ×
    // 1/6. Forward movement is the normal speed of 2.5 times the frame time, the same for
    // character and row.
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

TEST_F(PlayerScene, GatesNeverPushFireValuesPastTheirClamps) {
    data->GateFireRateDivideValue = 10;
    data->GateFireRangeDivideValue = 10;
    // The gate's value is divided by 10 and taken off the starting rate of 1.5, giving 1.0; a
    // lower rate is the better one, so the huge gate stops at the minimum of 0.5. Range grows
    // instead: 8 + 20 / 10 = 10, then stops at 20.
    player->IncreaseFireRate(5);
    EXPECT_FLOAT_EQ(player->FireRate(), 1.0f);
    player->IncreaseFireRate(1e6f);
    EXPECT_FLOAT_EQ(player->FireRate(), 0.5f);
    player->IncreaseFireRange(20);
    EXPECT_FLOAT_EQ(player->Range(), 10.0f);
    player->IncreaseFireRange(1e6f);
    EXPECT_FLOAT_EQ(player->Range(), 20.0f);
    player->SetRange(-3);
    EXPECT_FLOAT_EQ(player->Range(), 5.0f);
}

TEST_F(PlayerScene, StartingFireRateComesFromTheSettingClamped) {
    struct Case {
        bool stored;
        float value, expected;
    };
    // The case with nothing stored must come first, because the later ones leave a value behind.
    for (Case c : {Case{false, 0, 1.5f}, Case{true, 0.1f, 0.5f}, Case{true, 9, 2}, Case{true, 1.2f, 1.2f}}) {
        if (c.stored) Main::Services::SetFloat("FIRE RATE", c.value);
        player->SetInitFireValues();
        EXPECT_FLOAT_EQ(player->FireRate(), c.expected) << c.value;
        EXPECT_FLOAT_EQ(player->Range(), 8.0f);
    }
    Main::Services::SetFloat("FIRE RATE", 1.5f);
}

TEST_F(PlayerScene, ObstacleHitSequences) {
    struct Case {
        const char* name;
        std::vector<int> hits;  // 0 = obstacle A, 1 = obstacle B
        std::vector<bool> sinks;
    };
    // An obstacle sinks by 4 only when it is also the one hit just before. In A-B-A the hit on B
    // comes between, so the second hit on A counts as a first one.
    const Case cases[] = {
        {"A-A-A", {0, 0, 0}, {false, true, true}},
        {"A-B-A", {0, 1, 0}, {false, false, false}},
    };
    for (const Case& c : cases) {
        GameObject* obstacles[] = {&Thing("A", "Obstacle", -10), &Thing("B", "Obstacle", 10)};
        for (size_t i = 0; i < c.hits.size(); ++i) {
            GameObject& o = *obstacles[c.hits[i]];
            StepInto(o);
            // The hit sets the speed to -15 and a 0.5 s tween brings it back to 2.5, a span of
            // 17.5. One 0.02 s step adds 0.7, giving -14.3.
            EXPECT_NEAR(move->speed, -15.0f + 17.5f * 0.02f / 0.5f, 1e-4f) << c.name << " hit " << i << ": knocked back, one tween step in";
            StepAway();
            Wait(1.1f);
            EXPECT_FLOAT_EQ(move->speed, 2.5f) << c.name << " hit " << i << ": recovered";
            float y = o.GetTransform().Position().y;
            EXPECT_FLOAT_EQ(y, c.sinks[i] ? -4.0f : 0.0f) << c.name << " hit " << i;
            Vector3 p = o.GetTransform().Position();
            o.GetTransform().SetPosition({p.x, 0, p.z});  // back up, to see the next sink
        }
    }
}

TEST_F(PlayerScene, PadsScaleTheSpeedAndLeavingResetsIt) {
    struct Case {
        float multiplier;
        float inside;
    };
    float x = -10;
    // A positive multiplier multiplies the normal speed (2.5 × 2 = 5) and a negative one divides
    // by its size (2.5 / 2 = 1.25).
    for (Case c : {Case{2, 5.0f}, Case{-2, 1.25f}, Case{1, 2.5f}}) {
        move->speed = 2.5f;
        GameObject& pad = Pad(c.multiplier, x += 5);
        StepInto(pad);
        EXPECT_FLOAT_EQ(move->speed, c.inside) << c.multiplier;
        // Undoing the multiplier of 2 would leave 3.5 here, so this tells a true reset from a
        // division.
        move->speed = 7;  // whatever happened meanwhile
        StepAway();
        EXPECT_FLOAT_EQ(move->speed, 2.5f) << c.multiplier << ": leaving resets, whatever the speed was";
    }
}

// A tester's grant: the Space key adds 10000 money, stored, but only in a run with the debug console on; a
// player's key press changes nothing, before the level starts or while running.
TEST_F(PlayerScene, TheSpaceKeyGrantsMoneyOnlyWhereTheDebugConsoleIsOn) {
    for (bool console : {false, true}) {
        SCOPED_TRACE(console ? "debug console on" : "debug console off");
        GameTest::SetRemote("Debugger", console ? "true" : "false");
        data->SetMoney(50);
        InputFrame press;
        press.keysDown = {Key::Space};
        rt.Get<Input>()->Submit(press);
        rt.Step(1.0f / 60.0f);
        // The total is checked after this second frame too, so one press must grant the money
        // once.
        InputFrame release;
        release.keysUp = {Key::Space};
        rt.Get<Input>()->Submit(release);
        rt.Step(1.0f / 60.0f);
        const int expected = console ? 10050 : 50;
        EXPECT_EQ(data->Money(), expected);
        // The fallback of -1 matches neither expected amount, so a value that was never stored
        // fails.
        EXPECT_EQ(Main::Services::GetInt("Money", -1), expected) << "what is stored";
    }
}

TEST_F(PlayerScene, MoneyPickupRoundsHalvesToEven) {
    Main::Services::SetFloat("INCOME", 1.25f);
    float x = -10;
    // 10 × 1.25 = 12.5 goes down to 12 and 14 × 1.25 = 17.5 goes up to 18; rounding halves up
    // would fail the first, cutting them off the second.
    for (auto [drop, added] : {std::pair{10, 12}, std::pair{14, 18}}) {
        data->EndGameMoneyDrop = drop;
        int before = data->Money();
        int64_t earnedBefore = Main::RunTally::moneyEarned.Value();
        GameObject& coin = Coin(x += 5);
        Ref<GameObject> alive(coin);
        StepInto(coin);
        EXPECT_EQ(data->Money() - before, added) << drop;
        EXPECT_EQ(Main::RunTally::moneyEarned.Value() - earnedBefore, added) << drop << ": the run report counts it";
        EXPECT_EQ(Main::Services::GetInt("Money", -1), data->Money());
        rt.Step(0.001f);
        EXPECT_FALSE(alive) << "the pickup is gone";
        // The effect was a child of the coin, so it has to be detached to outlive it and play on.
        auto* sparkle = rt.ActiveScene().Find("Sparkle");
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->GetTransform().Parent(), nullptr);
        EXPECT_TRUE(sparkle->GetComponent<ParticleSystem>()->IsPlaying());
        // Renamed so that the next pass finds its own coin's effect and not this one.
        sparkle->SetName("Spent");
    }
    Main::Services::SetFloat("INCOME", 1.0f);
}

}  // namespace
}  // namespace PlayerTests
