#include <gtest/gtest.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/GameReport.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

// A short level to win: the rig, the ground, a crate and the finish zone.
class AutoplayWheelTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        UseLevel(
            "content-autoplay-wheel",
            std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                     LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                     LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 14, "{\"Health\": 1}"),
                                     LayoutEntry("Templates/Finish/FinishZone", 0, 0, 24)});
    }
};

// After the win the built-in player taps the claim button as the wheel's best
// slice (x5) comes under the pointer: the stored money holds five times the
// level's earnings on top, and the next level follows.
TEST_F(AutoplayWheelTest, TheBuiltInPlayerClaimsTheBestSliceAndTheNextLevelStartsWithTheBonus) {
    Main::Services::SetInt("Money", 30);
    Runtime& game = StartGame();
    ASSERT_TRUE(PlayLevelToItsEnd(game, 60));
    const int money = Main::CORE::DATA->Money();
    const int earned = Main::CORE::DATA->totalMoneyFromLevel();
    EXPECT_GE(earned, 20 + 100) << "the level reward and the crate";
    ASSERT_TRUE(ClaimTheWheel(game, 30));
    EXPECT_EQ(Main::Services::GetInt("Money", 0), money + 5 * earned);
    nlohmann::json report = Main::GameReport();
    SCOPED_TRACE(report.dump());
    EXPECT_EQ(report["state"], "Win") << "the level played";
    EXPECT_EQ(report["spinMultiplier"], 5);
    EXPECT_EQ(report["money"], money + 5 * earned);
    for (int i = 0; i < 60; ++i) game.Step(1.0f / 60);
    ASSERT_TRUE(Main::CORE::DATA && Main::CORE::LEVELMANAGER);
    EXPECT_EQ(Main::CORE::DATA->GameState(), Main::GameStates::PreGame);
    EXPECT_EQ(Main::CORE::LEVELMANAGER->currentLevel, 1);
    EXPECT_EQ(Main::CORE::DATA->Money(), money + 5 * earned);
}

}  // namespace
