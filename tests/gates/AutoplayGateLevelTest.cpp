/*
 * Plays a tiny level from start to finish with the built-in player and reads the resulting report
 * to see which of two gates it ran through. A layout is assembled with the given gate parameters,
 * loaded into a new runtime and played until it ends. The choice is then inferred from which of
 * the runner's numbers improved. Cases share one test body, so the global game state has to be
 * emptied between them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/GameReport.h"
#include "game/core/RunTally.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

// A short level: the rig, a gate pair across the road 14 units on, the finish at 30.
class AutoplayGateLevelTest : public GameTest::LevelCopyTest {
protected:
    // The two gates share z 14 and stand at x -1.75 and 1.75, so the player has to pick a side.
    // The report is built before the local runtime is destroyed, because the return value is
    // evaluated first.
    nlohmann::json Play(const std::string& left, const std::string& right) {
        UseLevel(
            "content-gates", std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                                      LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                                      LayoutEntry("Templates/Gates/FireRate", -1.75f, 0, 14, left),
                                                      LayoutEntry("Templates/Gates/Range", 1.75f, 0, 14, right),
                                                      LayoutEntry("Templates/Finish/FinishZone", 0, 0, 30)});
        Runtime rt;
        InstallSubsystems(rt);
        RegisterGame(rt);
        rt.LoadSceneNow(1);
        EXPECT_TRUE(PlayLevelToItsEnd(rt, 60));
        return Main::GameReport();
    }
};

TEST_F(AutoplayGateLevelTest, TheBuiltInPlayerRunsThroughTheBetterGate) {
    struct Case {
        const char* story;
        const char* left;   // the fire-rate gate's parameters
        const char* right;  // the range gate's
        bool fasterLaunches, longerThrows;
    };
    // The run starts at a launch every 0.9 s and a range of 16.
    const Case cases[] = {
        {"launches twice as often beat a slightly longer throw", R"({"FireRate": 9})", R"({"Range": 1})", true, false},
        {"a red fire-rate gate beside a green range gate", R"({"FireRate": -4})", R"({"Range": 4})", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        nlohmann::json report = Play(c.left, c.right);
        SCOPED_TRACE(report.dump());
        EXPECT_EQ(report["state"], "Win");
        EXPECT_EQ(report["gatesPassed"], 1) << "one gate of the pair; the other sank with it";
        // Both comparisons are strict, so a number still at its starting value counts as not
        // improved. In the second case the range gate leaves the fire rate at 0.9, which gives
        // false here and true for the range.
        EXPECT_EQ(report["fireRate"].get<float>() < 0.9f, c.fasterLaunches);
        EXPECT_EQ(report["range"].get<float>() > 16, c.longerThrows);
        // The fixture's own set-up and tear-down do not run between cases of one test, so the
        // tally, services and assets are reset by hand; a leftover tally would spoil the next
        // gatesPassed check.
        Main::CORE::Clear();
        Main::RunTally::Reset();
        GameTest::ResetServices();
        Assets::UnloadAll();
    }
}

}  // namespace
