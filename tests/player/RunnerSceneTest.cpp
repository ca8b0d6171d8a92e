/*
 * Loads the shipped runner scene without a window and plays it by input alone, checking that the
 * loaded parts work together. SetUp clears the state that outlives a scene and registers
 * components and game before the load, since the scene is built from them. The one test then goes
 * in order: load, start, run two seconds, drag into a lane, and run on until an obstacle knocks
 * the runner back.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "game/targets/ObstacleController.h"

#include "tests/game/GameTestServices.h"

namespace {

using namespace engine;
using namespace Tessarin;

// The shipped runner track, played headless: start, run, steer into the first obstacle.
class RunnerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        // The tally is static, so counts from earlier tests in the process would otherwise show up
        // in the obstacle check.
        Main::RunTally::Reset();
        GameTest::ResetServices();
        Assets::UnloadAll();
        RegisterEngineComponents();
        InstallSubsystems(rt);
        RegisterGame(rt);
    }
    void TearDown() override {
        Assets::UnloadAll();
        Main::CORE::Clear();
    }
    void Frame(const InputFrame& f) {
        rt.Get<Input>()->Submit(f);
        rt.Step(1.0f / 60.0f);
    }
    TempDataFolder dataFolder;
    Runtime rt;
};

TEST_F(RunnerSceneTest, TheTrackLoadsAndTheRunnerRunsSteersAndIsKnockedBack) {
    // Made before the scene loads, so errors logged during loading are counted too.
    LogCapture log;
    rt.LoadSceneNow(2);
    // One frame lets the loaded components start before the player is looked up.
    rt.Step(1.0f / 60.0f);
    ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Entries().back().message;
    ASSERT_TRUE(PlayerController::Instance);
    PlayerController& player = *PlayerController::Instance;
    EXPECT_GT(rt.ActiveScene().FindObjectsOfType<ObstacleController>().size(), 5u);

    Main::CORE::LEVELMANAGER->StartGame();
    for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60.0f);
    float z = player.GetTransform().Position().z;
    EXPECT_NEAR(z, 2 * 2.5f, 0.3f) << "running at 2.5 units a second";

    // Drag the mouse right until the runner is in the lane of the first cylinder (x = 1.2 at z = 17).
    InputFrame f;
    f.buttons = 1;
    f.pointer = {300, 600};
    // The press gets a frame of its own, which gives the drag a point to be measured from.
    Frame(f);
    for (int i = 0; i < 6; ++i) {
        f.pointer.x += 12;
        Frame(f);
    }
    f.buttons = 0;
    Frame(f);
    float x = player.GetTransform().Position().x;
    // Six frames of 12 pixels make 72, at 1/60 unit a pixel 1.2 units.
    EXPECT_NEAR(x, 72.0f / 60.0f, 0.05f);

    EXPECT_EQ(Main::RunTally::obstacleHits.Value(), 0);
    float lowest = 10;
    int knockBacks = 0;
    // Eight seconds of play: from z = 5 to the cylinder at 17 takes about 12 / 2.5 = 4.8 s.
    for (int i = 0; i < 60 * 8; ++i) {
        float before = player.movementController->speed;
        rt.Step(1.0f / 60.0f);
        // Counts the drop through -10 and not the frames below it. A knock-back starts near -15
        // and stays under -10 for several frames while it recovers, yet must count once.
        if (player.movementController->speed < -10.0f && before >= -10.0f) ++knockBacks;
        lowest = std::min(lowest, player.movementController->speed);
    }
    EXPECT_LT(lowest, -10.0f) << "the cylinder knocked the runner back";
    EXPECT_GE(knockBacks, 1);
    // Compared with the count seen here and not with a fixed number, since the runner keeps its
    // lane and may hit an obstacle more than once.
    EXPECT_EQ(Main::RunTally::obstacleHits.Value(), knockBacks) << "the run report counts every knock-back";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().back().message);
}

}  // namespace
