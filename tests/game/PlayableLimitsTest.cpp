// Stored and content values that once wrecked a run: each is put right with a
// warning or refused as a load error naming the file, entry and field, and the
// level stays playable to its end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/Records.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "game/autoplay/AutoPlay.h"
#include "game/bombs/BombStackController.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/leveldata/LevelCheck.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/SpeedModifier.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;
using Main::GameData;
using Tools::LevelEditor::MostTargetsInAStretch;
namespace S = Tessarin::Main::Services;

namespace {

// The sum is held at MaxMoney at the top and at the lowest int64_t at the bottom. The extreme rows
// matter because a plain addition would overflow before a clamp could look at the result:
// INT64_MAX plus 1 has to give the top, and INT64_MIN minus 1 has to stay INT64_MIN. Ordinary
// negative sums pass through unchanged, so 30 minus 100 gives -70.
TEST(MoneySum, StopsAtTheTopAndNeverWraps) {
    struct Case {
        int64_t money, change, sum;
    };
    const int64_t top = GameData::MaxMoney;
    const Case cases[] = {
        {0, 20, 20},
        {top - 1, 1, top},
        {top, 1, top},
        {top, top, top},
        {INT32_MAX, INT32_MAX, top},
        {INT64_MAX, 1, top},
        {100, -30, 70},
        {30, -100, -70},  // below 0 is for ClampMoney to warn of
        {INT64_MIN, -1, INT64_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(GameData::MoneySum(c.money, c.change), c.sum) << c.money << " + " << c.change;
}

// The shipped game scene on a level of its own (or the shipped first level).
class PlayableLimitsTest : public GameTest::LevelCopyTest {
protected:
    // Plays with the built-in player for at most `seconds`, calling `each` after every frame.
    template <class Each>
    bool Play(double seconds, Each each) {
        Runtime& game = *rt;
        // The callback replaces the plain frame step, so it has to step the game itself or the
        // level would never advance. The caller's check runs after the step and sees the state
        // that frame left.
        return PlayLevelToItsEnd(game, seconds, [&](const FrameInput& f) {
            StepWithInput(game, f);
            each();
        });
    }
    const std::string& LoadError() { return Main::CORE::LEVELMANAGER->LoadError(); }
};

// 1e30 is far past what a 64-bit integer holds, so the income has to be bounded before it becomes
// money. It is stored before StartGame so that the run begins with it.
TEST_F(PlayableLimitsTest, AHugeIncomeFillsTheWalletAndNeverWrapsItWhileTheLevelIsWon) {
    S::SetFloat("INCOME", 1e30f);
    StartGame();
    int previous = 0;
    bool fell = false;
    bool won = Play(600, [&] {
        int money = Main::CORE::DATA->Money();
        // The flag latches, because a single wrapped frame could be hidden by a later rise. With
        // previous starting at 0, a negative amount on the first frame counts as a fall too.
        fell = fell || money < previous;
        previous = money;
    });
    EXPECT_TRUE(won);
    EXPECT_FALSE(fell) << "money only grows while a level is played";
    EXPECT_EQ(Main::CORE::DATA->Money(), GameData::MaxMoney);
    // The saved amount is compared apart from the one in play. The default of -1 makes a missing
    // key fail rather than pass.
    EXPECT_EQ(S::GetInt64("Money", -1), GameData::MaxMoney);
}

TEST_F(PlayableLimitsTest, AStoredBombLevelOutsideTheModelsIsPutRightAndBombsFly) {
    struct Case {
        int64_t stored;
        int played;
        bool warned;
    };
    // The shipped stack has three bomb models and three damages.
    const Case cases[] = {{-3, 0, true}, {-1, 0, true}, {0, 0, false}, {2, 2, false}, {3, 2, true}, {99, 2, true}};
    // Each row plays a new game. The nearest valid level is expected: -3 becomes 0 and 99 becomes
    // 2, while 0 and 2 are the valid ends and must not cause a warning.
    for (const Case& c : cases) {
        SCOPED_TRACE("stored BombLevel " + std::to_string(c.stored));
        // The framework has already run SetUp once and will run TearDown once more at the end, so
        // tearing down first and setting up second keeps the calls paired across the loop.
        TearDown();
        SetUp();
        Settings::SetInt64("BombLevel", c.stored);
        // The capture has to exist before StartGame to catch a warning given while the game loads.
        LogCapture log;
        StartGame();
        // Whether the level is won within 12 seconds does not matter here; the time only lets the
        // stack throw, which the tally below confirms.
        Play(12, [] {});
        EXPECT_EQ(log.Contains("\"BombLevel\" is " + std::to_string(c.stored), LogLevel::Warning), c.warned);
        EXPECT_EQ(S::GetInt64("BombLevel", -1), c.played) << "put right in the store";
        ASSERT_TRUE(BombStackController::Instance);
        // The stack's level may be above the stored one after some play, so only the lower bound
        // is checked.
        EXPECT_GE(BombStackController::Instance->currentBombLevel, c.played);
        EXPECT_GT(Main::RunTally::bombsThrown.Value(), 0) << "the stack throws at its stored level";
        EXPECT_FALSE(log.Contains("no bomb model", LogLevel::Error));
    }
}

// Both ends of the range count as valid: 0.1 and 10 are kept while 0.099 and 10.01 become 1, and
// the same holds below zero. 3e38 still fits in a float, so it is the range that turns it away and
// not the reading of the number.
TEST(SpeedPad, AMultiplierFromATenthToTenTimesEitherWayIsKeptAndAnyOtherIsPutRightByName) {
    struct Case {
        const char* text;
        float kept;  // 1 when put right
    };
    const Case cases[] = {
        {"0", 1},      {"-1e-38", 1}, {"3e38", 1},      {"-3e38", 1},  {"0.1", 0.1f},   {"0.099", 1},
        {"10", 10},    {"10.01", 1},  {"-0.1", -0.1f},  {"-0.099", 1}, {"-10", -10},   {"-10.01", 1},
        {"2", 2},      {"-2", -2},
    };
    for (const Case& c : cases) {
        SpeedModifier::PrefabData pad;
        LogCapture log;
        {
            // The place is in scope while the record is read, which is how the warning can name a
            // file and entry that the pad itself does not know.
            Records::Place place("Levels/Level 3.json: entry 7 (\"Templates/Runner/SpeedPad\")");
            // The multiplier is spliced in as text so that each value reaches the reader exactly
            // as a level file would spell it.
            Records::Overwrite(pad, std::string("{\"Multiplier\": ") + c.text + "}");
        }
        EXPECT_EQ(pad.Multiplier, c.kept) << c.text;
        // No row gives 1 as its input, so a kept value of 1 can only mean that the multiplier was
        // replaced.
        bool fixed = c.kept == 1;
        EXPECT_EQ(log.Contains("Levels/Level 3.json: entry 7 (\"Templates/Runner/SpeedPad\")", LogLevel::Warning), fixed)
            << c.text;
        EXPECT_EQ(log.Contains("Multiplier", LogLevel::Warning), fixed) << c.text;
    }
}

// A positive multiplier multiplies the speed and a negative one divides by its size: 2.5 at 2
// gives 5, and at -2 gives 1.25. Rows that start at a bound stand for a second pad met while
// already there, which must not push the speed any further.
TEST(SpeedPad, OverlappingPadsKeepTheRunnersSpeedWithinItsBounds) {
    struct Case {
        float multiplier, speed, after;
    };
    const float most = SpeedModifier::MostSpeed, least = SpeedModifier::LeastSpeed;
    const Case cases[] = {
        {2, 2.5f, 5},       {10, 2.5f, most}, {10, most, most},     {1.01f, most, most},
        {-2, 2.5f, 1.25f},  {-10, 2.5f, least}, {-10, least, least}, {-1.01f, least, least},
    };
    for (const Case& c : cases) {
        SpeedModifier pad;
        pad.Data.Multiplier = c.multiplier;
        EXPECT_FLOAT_EQ(pad.SpeedOn(c.speed), c.after) << c.multiplier << " at " << c.speed;
    }
}

// A short level: the rig, the ground, a pad, a crate and the finish zone.
std::vector<std::string> ShortLevel(const std::string& padParameters, float rigX = 0) {
    // The order is relied on by index: the rig is entry 0, the pad entry 2 and the finish zone
    // entry 4. Moving an entry changes the names expected in messages and what the cases without a
    // rig or finish zone remove.
    return {LayoutEntry("Templates/Rig/Rig", rigX, 0, 0), LayoutEntry("Templates/Track/Ground", 0, 0, 60),
            LayoutEntry("Templates/Runner/SpeedPad", 0, 0, 8, padParameters),
            LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 16, "{\"Health\": 1}"),
            LayoutEntry("Templates/Finish/FinishZone", 0, 0, 30)};
}

// Left alone, this multiplier would turn a speed of 2.5 into infinity, as 7.5e38 does not fit in a
// float.
TEST_F(PlayableLimitsTest, APadOfAHugeMultiplierIsPutRightAndTheLevelIsWon) {
    UseLevel("content-pad", ShortLevel("{\"Multiplier\": 3e38}"));
    LogCapture log;
    StartGame();
    float fastest = 0;
    // The speed is sampled on every frame and the highest kept, so a brief burst past the bound
    // still shows at the end.
    EXPECT_TRUE(Play(120, [&] { fastest = std::max(fastest, PlayerController::Instance->movementController->speed); }));
    EXPECT_TRUE(log.Contains("Levels/Level 0.json: entry 2 (\"Templates/Runner/SpeedPad\")", LogLevel::Warning));
    EXPECT_TRUE(std::isfinite(fastest));
    EXPECT_LE(fastest, SpeedModifier::MostSpeed);
}

// The rig, the ground and the finish zone with `crates` crates 0.3 units apart from z 12.
std::vector<std::string> Crowded(size_t crates) {
    std::vector<std::string> entries = {LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                        LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                        LayoutEntry("Templates/Finish/FinishZone", 0, 0, 30)};
    // The crates follow three fixed entries, so the first is entry 3, the one the error names.
    // With 33 crates the last stands at z 21.6, so the whole row lies within one 10-unit stretch.
    for (size_t i = 0; i < crates; ++i)
        entries.push_back(LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 12 + 0.3f * static_cast<float>(i)));
    return entries;
}

TEST_F(PlayableLimitsTest, ALayoutThatCouldNeverBeLeftIsALoadErrorNamingFileEntryAndField) {
    const std::string file = "Levels/Level 0.json: ";
    const std::vector<std::string> none;
    // The list is taken by value, so removing an entry leaves the caller's list whole.
    auto withoutEntry = [](std::vector<std::string> entries, size_t i) {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return entries;
    };
    struct Case {
        const char* what;
        std::vector<std::string> entries;
        // Extra JSON text added to the level's own object; it brings its leading comma with it.
        std::string fields;
        std::string error;  // empty: it loads
    };
    // Limits come in pairs, one value that loads and the next that does not: a rig at 100000 and
    // at 100001, and a full stretch and one crate more. The last message spells out 32, so it has
    // to change along with MostTargetsInAStretch.
    const Case cases[] = {
        {"a rig far out", ShortLevel("", 3e38f), "",
         file + "entry 0 (\"Templates/Rig/Rig\"): RootTransfrom.LocalPosition.x 3e+38 is outside -100000 to 100000"},
        {"a rig just past the edge", ShortLevel("", 100001), "", file + "entry 0 (\"Templates/Rig/Rig\"): RootTransfrom"},
        {"a rig at the edge", ShortLevel("", 100000), "", ""},
        {"no entries", none, "", file + "no entries"},
        {"no rig", withoutEntry(ShortLevel(""), 0), "", file + "no rig"},
        {"no finish zone", withoutEntry(ShortLevel(""), 4), "", file + "no finish zone"},
        {"the entries given twice", ShortLevel(""), ", \"levelObjects\": []",
         "the key \"levelObjects\" is given twice in one object"},
        {"as many crates in a stretch as fit", Crowded(MostTargetsInAStretch), "", ""},
        {"one crate more", Crowded(MostTargetsInAStretch + 1), "",
         file + "entry 3 (\"Templates/Targets/SmallCrate\") and 32 more containers and enemies within 10 units of "
                "track from z 12; at most 32 fit in a stretch that long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        UseLevel("content-limits", c.entries, c.fields);
        StartGame();
        rt->Step(1.0f / 60.0f);
        // An empty expected text marks a layout that must load, and the checks for a refused level
        // are skipped for it.
        if (c.error.empty()) {
            EXPECT_EQ(LoadError(), "");
            continue;
        }
        // A part of the message is enough, since some rows give only its beginning or leave out
        // the file.
        EXPECT_NE(LoadError().find(c.error), std::string::npos) << LoadError();
        // The start is asked for directly, so the check shows that the refusal holds even against
        // an explicit request.
        Main::CORE::LEVELMANAGER->StartGame();
        EXPECT_FALSE(Main::IsPlaying(Main::CORE::DATA->GameState())) << "a broken level never starts";
    }
}

}  // namespace
