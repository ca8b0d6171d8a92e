/*
 * Checks how the game's data survives storage and play: defaults, stored flags, money, level
 * counter, remote values, game speed and the debug options. Most tests seed the settings store,
 * call Build() so the managers read it, drive the data or level manager, and then compare the
 * store, the HUD text and the analytics reports. Seeding has to come before Build() for values
 * read at start-up, while flags and the level number are read again on each call. The
 * parameterized suites push stored values to and past the limits of the level counter and of
 * money.
 */
#include <cmath>
#include <limits>
#include <stdexcept>

#include "GameCoreFixture.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugPages.h"
#include "game/core/DebugOptions.h"

using namespace Tessarin::Main;
namespace S = Tessarin::Main::Services;

namespace {

TEST_F(GameCoreTest, FirstRunReadsTheDefaults) {
    Build();
    EXPECT_EQ(data->money, 0);
    EXPECT_EQ(data->LastLevel(), 0);
    EXPECT_TRUE(data->Sound());
    EXPECT_TRUE(data->Vibration());
    EXPECT_FALSE(data->FPS());
    EXPECT_FALSE(data->TutorialFinished());
    EXPECT_FALSE(data->Debugger());
    EXPECT_EQ(data->MoneyValuePerLevel, 20);
    EXPECT_EQ(data->InGameMoneyDrop, 10);
    EXPECT_EQ(data->EndGameMoneyDrop, 20);
    EXPECT_EQ(S::GetInt("Money", -1), 0) << "start-up stores the money again";
}

// Build() runs first on purpose: the values are changed afterwards and still show up, so the
// getters read the store and not a copy taken at start-up.
TEST_F(GameCoreTest, StoredFlagsReadTrueOnlyWhenExactlyOne) {
    Build();
    struct Flag {
        const char* key;
        bool (GameData::*read)() const;
    };
    // Member pointers let one loop cover the four getters; a new flag that follows the same rule
    // needs only another entry.
    for (Flag f : {Flag{"Sound", &GameData::Sound}, Flag{"Vibration", &GameData::Vibration},
                   Flag{"FPS", &GameData::FPS}, Flag{"TutorialFinished", &GameData::TutorialFinished}}) {
        for (int stored : {2, -1, 0}) {
            S::SetInt(f.key, stored);
            EXPECT_FALSE((data->*f.read)()) << f.key << " stored as " << stored;
        }
        S::SetInt(f.key, 1);
        EXPECT_TRUE((data->*f.read)()) << f.key;
    }
    data->SetSound(false);
    EXPECT_EQ(S::GetInt("Sound", -1), 0);
    data->SetFPS(true);
    EXPECT_EQ(S::GetInt("FPS", -1), 1);
}

// Must be stored before Build(), because the money field is filled once at start-up.
TEST_F(GameCoreTest, StoredMoneyIsLoadedAtStartUp) {
    S::SetInt("Money", 130);
    Build();
    EXPECT_EQ(data->money, 130);
}

// Reports use the shown number, one above the stored counter: 4 gives "started 5" and 0 gives
// "failed 1". Tutorial and OnGame both report a start, PreGame reports nothing, and setting Win
// twice reports twice, so callers have to avoid repeated calls themselves.
TEST_F(GameCoreTest, EachStateReportsWithTheLevelNumberReadThen) {
    Build();
    S::SetInt("LastLevel", 4);
    data->SetGameState(GameStates::PreGame);
    EXPECT_TRUE(Reports().empty());
    data->SetGameState(GameStates::Tutorial);
    data->SetGameState(GameStates::OnGame);
    data->SetGameState(GameStates::Win);
    data->SetGameState(GameStates::Win);
    S::SetInt("LastLevel", 0);
    data->SetGameState(GameStates::Fail);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started 5", "started 5", "completed 5", "completed 5", "failed 1"}));
}

// The bonus multiplies only what was earned since initMoney, and the result is added to the
// current money: 130 - 100 = 30, times 1.5 is 45, stored as 175. Earnings of 15 times 1.1f give
// exactly 16.5 as a float, which rounds to the even 16 and stores 131; in double precision the
// product lies just above 16.5 and would store 132. A loss is multiplied too: 90 - 100 = -10,
// doubled, stores 70.
TEST_F(GameCoreTest, BonusIsAppliedToTheLevelsEarningsInSinglePrecision) {
    Build();
    struct Case {
        int money, initMoney;
        float bonus;
        int stored;
    };
    for (Case c : {Case{130, 100, 1.5f, 175}, Case{115, 100, 1.1f, 131}, Case{100, 100, 3.0f, 100},
                   Case{90, 100, 2.0f, 70}, Case{20, 0, 0.15f, 23}}) {
        data->money = c.money;
        data->initMoney = c.initMoney;
        data->SaveMoneyWithBonus(c.bonus);
        EXPECT_EQ(S::GetInt("Money", -1), c.stored) << c.money << " " << c.initMoney << " x" << c.bonus;
        // Only the store receives the bonus; the money in memory keeps its value.
        EXPECT_EQ(data->money, c.money);
    }
}

TEST_F(GameCoreTest, RemoteReadsFallBackToTheirDefaults) {
    Build();
    EXPECT_FALSE(data->RemoteBoolExample());
    EXPECT_EQ(data->RemoteStringExample(), "Text from remote");
    EXPECT_EQ(data->RemoteListExample(), (std::vector<int>{1, 2, 3, 3, 4}));
    // Each SetRemote call rewrites the config file and reloads it, so reads after this line see
    // the new value without building the managers again.
    GameTest::SetRemote("RemoteListExample", "7*-2*7");
    GameTest::SetRemote("RemoteBoolExample", "true");
    EXPECT_EQ(data->RemoteListExample(), (std::vector<int>{7, -2, 7}));
    EXPECT_TRUE(data->RemoteBoolExample());
}

// Between stars there must be a whole integer: a doubled or trailing star leaves an empty piece,
// and the empty text is itself one empty piece. 3000000000 is well formed but exceeds the int
// maximum of 2147483647.
TEST(StarList, RejectsPiecesThatAreNotIntegers) {
    for (const char* bad : {"1**2", "", "1*", "a*2", "1.5", "3000000000"})
        EXPECT_ANY_THROW(ParseStarList(bad)) << '"' << bad << '"';
    EXPECT_EQ(ParseStarList("42"), (std::vector<int>{42}));
}

// The physics step scales with the speed from a base of 0.02 s: 0.5 * 0.02 = 0.01. Physics thus
// keeps the same number of steps per rendered second at either speed.
TEST_F(GameCoreTest, GameSpeedSetsTimeScaleAndPhysicsStep) {
    Build();
    data->SetGameSpeed(0.5f);
    EXPECT_FLOAT_EQ(rt.Time().timeScale, 0.5f);
    EXPECT_FLOAT_EQ(rt.Time().fixedDeltaTime, 0.01f);
}

TEST_F(GameCoreTest, ManagersRegisterAndTheFirstDebuggerStays) {
    Build();
    EXPECT_EQ(CORE::DATA.Get(), data);
    EXPECT_EQ(CORE::UI.Get(), ui);
    EXPECT_EQ(CORE::FX.Get(), fx);
    EXPECT_EQ(CORE::LEVELMANAGER.Get(), levels);
    EXPECT_TRUE(CORE::SDK);
    Debugger* first = CORE::DEBUG.Get();
    ASSERT_NE(first, nullptr);
    // The slot is already taken, so this later console leaves it unchanged.
    auto& second = rt.ActiveScene().CreateObject("Debugger 2").AddComponent<Debugger>();
    EXPECT_EQ(CORE::DEBUG.Get(), first);
    rt.ActiveScene().DestroyImmediate(first->GetGameObject());
    rt.ActiveScene().CreateObject("Debugger 3").AddComponent<Debugger>();
    EXPECT_EQ(CORE::DEBUG.Get(), nullptr) << "the slot stays with the first, now gone";
    EXPECT_NE(CORE::DEBUG.Get(), &second);
}

}  // namespace

#include "engine/input/Input.h"

namespace {

// A scroll moves the speed by 0.25 in its direction, however large the scroll is: 1 with a scroll
// of 3 gives 1.25. The ends clamp, so 4.9 goes to 5 and 0.1 to 0. A middle click resets to 1
// before the scroll of the same frame counts, which is why 3 with a click and a scroll of -1 ends
// at 0.75.
TEST_F(GameCoreTest, ScrollWheelStepsTheGameSpeedWithinZeroToFive) {
    struct Case {
        float start;
        bool middleClick;
        float scroll;
        float expected;
    };
    const Case cases[] = {{4.9f, false, 1, 5},   {0.1f, false, -1, 0},   {1, false, 3, 1.25f},
                          {2, true, 0, 1},       {3, true, -1, 0.75f},   {2, false, 0, 2}};
    Build();
    data->DynamicGameSpeed = true;
    auto* input = rt.Get<engine::Input>();
    for (const Case& c : cases) {
        data->SetGameSpeed(c.start);
        if (c.middleClick) input->ButtonChanged(2, true);
        if (c.scroll != 0) input->Scrolled({0, c.scroll});
        Frame();
        // Released so that the next case with a click produces a fresh press.
        if (c.middleClick) input->ButtonChanged(2, false);
        EXPECT_FLOAT_EQ(rt.Time().timeScale, c.expected) << c.start << " " << c.scroll;
        EXPECT_FLOAT_EQ(rt.Time().fixedDeltaTime, c.expected * 0.02f);
    }
    data->DynamicGameSpeed = false;
    data->SetGameSpeed(1);
    input->Scrolled({0, 1});
    Frame();
    EXPECT_FLOAT_EQ(rt.Time().timeScale, 1) << "off unless the scene enables it";
}

// The flag has to be set before Build(), which is where the console is switched on or left off.
// Resetting the services first keeps one pass from inheriting the remote values of another.
TEST_F(GameCoreTest, DebugConsoleFollowsTheRemoteFlag) {
    for (bool on : {false, true}) {
        GameTest::ResetServices();
        if (on) GameTest::SetRemote("Debugger", "true");
        Build();
        EXPECT_EQ(engine::DebugConsolePages::Enabled(), on);
    }
    const auto& page = engine::DebugConsolePages::Page(DebugOptions::PageName);
    ASSERT_EQ(page.Options().size(), 6u);
    EXPECT_EQ(page.Options()[1].label, "Set Level / LastLevel");
    // The option clamps its input: -3 is stored as 0, so the console cannot write a negative
    // counter.
    page.Options()[1].setInt(-3);
    EXPECT_EQ(S::GetInt("LastLevel", -1), 0);
}

}  // namespace

namespace {

// Stored values a hand edit, another tool or an old build may leave behind.
struct StoredLimit {
    // 64 bits wide, so that a case can hold a stored value that does not fit the game's int.
    int64_t stored;
    int played;  // what the game uses and stores back
    bool warned;
};

class StoredLevelCounterTest : public GameCoreTest, public ::testing::WithParamInterface<StoredLimit> {};

// A value outside the range is clamped, written back and logged as a warning; one inside it passes
// silently. A full win then follows, because finishing raises the counter by one, and at
// MaxLevelCounter it has to stay put instead of growing.
TEST_P(StoredLevelCounterTest, PlaysAShownCounterWithinRangeAndWinsWithoutOverflow) {
    const StoredLimit c = GetParam();
    engine::Settings::SetInt64("LastLevel", c.stored);
    engine::LogCapture log;
    Build();
    Frame();
    EXPECT_EQ(log.Contains("LastLevel", engine::LogLevel::Warning), c.warned);
    EXPECT_EQ(levels->currentLevel, c.played);
    EXPECT_EQ(ui->levelText->GetText(), "Level " + std::to_string(c.played + 1));
    EXPECT_EQ(S::GetInt64("LastLevel", -1), c.stored == 0 ? 0 : c.played) << "put right in the store";
    levels->StartGame();
    levels->FinishGame();
    // The shown number is one above the counter, and at the limit this still fits an int because
    // MaxLevelCounter lies below INT32_MAX.
    const int n = c.played + 1;
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started " + std::to_string(n), "completed " + std::to_string(n)}));
    EXPECT_EQ(data->LastLevel(), std::min(c.played + 1, GameData::MaxLevelCounter)) << "the last counter stays";
}

// Pairs on either side of each bound: 0 and the limit pass without a warning, -1 and the limit
// plus one are corrected. The last entry is one past INT32_MAX, where a 32-bit read would lose the
// value before it could be clamped.
INSTANTIATE_TEST_SUITE_P(Limits, StoredLevelCounterTest,
                         ::testing::Values(StoredLimit{-4, 0, true}, StoredLimit{-1, 0, true},
                                           StoredLimit{0, 0, false}, StoredLimit{1, 1, false},
                                           StoredLimit{GameData::MaxLevelCounter, GameData::MaxLevelCounter, false},
                                           StoredLimit{GameData::MaxLevelCounter + 1, GameData::MaxLevelCounter, true},
                                           StoredLimit{INT32_MAX, GameData::MaxLevelCounter, true},
                                           StoredLimit{int64_t{INT32_MAX} + 1, GameData::MaxLevelCounter, true}));

class StoredMoneyTest : public GameCoreTest, public ::testing::WithParamInterface<StoredLimit> {};

// Follows the money through load, reward and bonus, with the limit applied at each stage. From 0
// the win gives 20, and a bonus of 3 adds 3 * 20, storing 80. From MaxMoney - 20 the win lands
// exactly on the limit, so the bonus of 60 is cut off; from MaxMoney itself nothing is earned and
// nothing is added.
TEST_P(StoredMoneyTest, IsClampedAtStartUpAndEveryRewardStaysWithinTheLimit) {
    const StoredLimit c = GetParam();
    engine::Settings::SetInt64("Money", c.stored);
    engine::LogCapture log;
    Build();
    EXPECT_EQ(log.Contains("Money", engine::LogLevel::Warning), c.warned);
    EXPECT_EQ(data->money, c.played);
    EXPECT_EQ(ui->moneyText->GetText(), std::to_string(c.played));
    EXPECT_EQ(S::GetInt64("Money", -1), c.played);
    Frame();
    levels->StartGame();
    levels->FinishGame();  // the reward of 20
    const int won = std::min(c.played + 20, GameData::MaxMoney);
    EXPECT_EQ(data->money, won);
    data->SaveMoneyWithBonus(3);
    // Summed in 64 bits, so the expected value is capped by min and cannot overflow first.
    EXPECT_EQ(S::GetInt64("Money", -1), std::min<int64_t>(int64_t{won} + 3 * (won - c.played), GameData::MaxMoney));
}

INSTANTIATE_TEST_SUITE_P(Limits, StoredMoneyTest,
                         ::testing::Values(StoredLimit{-1, 0, true}, StoredLimit{0, 0, false},
                                           StoredLimit{GameData::MaxMoney - 20, GameData::MaxMoney - 20, false},
                                           StoredLimit{GameData::MaxMoney, GameData::MaxMoney, false},
                                           StoredLimit{GameData::MaxMoney + 1, GameData::MaxMoney, true},
                                           StoredLimit{99999999999, GameData::MaxMoney, true}));

// Halves round to the even neighbour: 22.5 gives 22 but 27.5 gives 28. Huge and infinite amounts
// clamp to the limit with their sign, and NaN, which has no order to clamp by, becomes 0.
TEST_F(GameCoreTest, MoneyAmountsFromFloatsStayWithinTheLimit) {
    struct Case {
        float amount;
        int money;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (Case c : {Case{22.5f, 22}, Case{27.5f, 28}, Case{-22.5f, -22}, Case{1e12f, GameData::MaxMoney},
                   Case{-1e12f, -GameData::MaxMoney}, Case{inf, GameData::MaxMoney}, Case{-inf, -GameData::MaxMoney},
                   Case{std::nanf(""), 0}})
        EXPECT_EQ(GameData::MoneyAmount(c.amount), c.money) << c.amount;
}

// Levels index the table from zero, so three entries accept 0 to 2. -1 and 3 are the nearest
// misses on either side, and the exception text must contain the requested level.
TEST_F(GameCoreTest, BombDamageComesFromTheTableAndALevelPastItIsNamed) {
    Build();
    data->BombDamages = {10, 15, 20};
    EXPECT_FLOAT_EQ(data->BombDamage(0), 10);
    EXPECT_FLOAT_EQ(data->BombDamage(2), 20);
    for (int level : {-1, 3}) {
        try {
            data->BombDamage(level);
            // Reached only if no exception was thrown; without it a silent return would pass the
            // test.
            ADD_FAILURE() << "bomb level " << level << " has no damage";
        } catch (const std::out_of_range& e) {
            EXPECT_NE(std::string(e.what()).find("bomb level " + std::to_string(level)), std::string::npos) << e.what();
        }
    }
}

// 3e38 is near the largest float, about 3.4e38, so even doubling it gives infinity. The reward
// must still arrive as a valid amount at the limit.
TEST_F(GameCoreTest, AHugeStoredIncomeRewardsNoMoreThanTheLimit) {
    S::SetFloat("INCOME", 3e38f);
    Build();
    Frame();
    levels->StartGame();
    levels->FinishGame();
    EXPECT_EQ(data->money, GameData::MaxMoney);
}

}  // namespace
