#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/run/FrameInput.h"
#include "game/autoplay/AutoPlay.h"
#include "game/bombs/BombController.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/leveldata/LevelEditor.h"
#include "game/player/PlayerController.h"
#include "game/targets/ContainerController.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

// A short level whose entries stand up to 60 units down the track, made 40 units
// ahead of the runner: the crate at 15 comes with the level, the crate at 48
// (and the finish) once the runner nears them; the transition zone, far past the
// finish, is made with the level because the cards travel to it.
class LevelStreamTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        UseLevel("content-stream",
                 {LayoutEntry("Templates/Rig/Rig", 0, 0, 0), LayoutEntry("Templates/Track/Ground", 0, 0, 30),
                  LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 15, "{\"Health\": 1}"),
                  LayoutEntry("Templates/Targets/SmallCrate", 0, 0, FarCrate, "{\"Health\": 1}"),
                  LayoutEntry("Templates/Finish/FinishZone", 0, 0, 60),
                  LayoutEntry("Templates/Cards/TransitionZone", 0, 0, 150)},
                 ", \"streamDistance\": 40");
    }
    static constexpr float FarCrate = 48;

    static bool FarCrateStands(Runtime& rt) {
        for (const ContainerController* c : rt.ActiveScene().FindObjectsOfType<ContainerController>())
            if (c->GetTransform().Position().z > FarCrate - 1) return true;
        return false;
    }
};

TEST_F(LevelStreamTest, AnEntryFarAheadIsMadeOnlyOnceTheRunnerComesNearAndTheWholeLevelCounts) {
    Runtime& game = StartGame();
    std::optional<float> madeAt;  // the runner's z after the frame the far crate was made in
    float lastWithout = -1000;     // the runner's furthest z while the crate was still waiting
    bool zoneFromTheStart = false;
    int frames = 0;
    EXPECT_TRUE(PlayLevelToItsEnd(game, 90, [&](const FrameInput& f) {
        float before = PlayerController::Instance ? PlayerController::Instance->GetTransform().Position().z : -1000;
        StepWithInput(game, f);
        if (++frames == 1) zoneFromTheStart = TransitionPhaseController::Instance != nullptr;
        if (madeAt || !PlayerController::Instance) return;
        float after = PlayerController::Instance->GetTransform().Position().z;
        if (!FarCrateStands(game)) {
            EXPECT_LT(before, FarCrate - 40) << "the runner was within 40 of the crate at the frame's start";
            lastWithout = after;
            return;
        }
        madeAt = after;
        EXPECT_GE(after, FarCrate - 40) << "made while the runner was further than 40 away";
    }));
    ASSERT_EQ(Main::CORE::LEVELMANAGER->LoadError(), "");
    ASSERT_TRUE(madeAt) << "the far crate was never made";
    EXPECT_GT(lastWithout, FarCrate - 40 - 0.5f) << "the crate waited all the way to the runner's approach";
    EXPECT_LT(*madeAt, FarCrate - 40 + 0.5f) << "and was made as the runner came within 40";
    EXPECT_TRUE(zoneFromTheStart) << "the transition zone stands from the first frame, 150 down the track";
    EXPECT_EQ(Main::CORE::DATA->GameState(), Main::GameStates::Win) << "the finish, made on the way, was reached";
    EXPECT_EQ(Main::RunTally::containersPlaced.Value(), 2) << "every crate of the level was set out";
    EXPECT_EQ(Main::CORE::LEVELMANAGER->LevelEditor->WaitingEntries(), 0u);
}

// A short level made whole at the start, with a wake distance of 60: the far
// crate stands dormant (drawn, out of the physics world) until the runner is
// within 60 of it, and is awake before any bomb reaches it.
class LevelWakeTest : public LevelStreamTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        UseLevel("content-wake",
                 {LayoutEntry("Templates/Rig/Rig", 0, 0, 0), LayoutEntry("Templates/Track/Ground", 0, 0, 30),
                  LayoutEntry("Templates/Track/Ground", 0, 0, 70), LayoutEntry("Templates/Track/Ground", 0, 0, 110),
                  LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 15, "{\"Health\": 1}"),
                  LayoutEntry("Templates/Targets/SmallCrate", 0, 0, SleepingCrate, "{\"Health\": 1}"),
                  LayoutEntry("Templates/Finish/FinishZone", 0, 0, 95),
                  LayoutEntry("Templates/Cards/TransitionZone", 0, 0, 150)},
                 ", \"wakeDistance\": 60");
    }
    static constexpr float SleepingCrate = 75;
    static const GameObject* FarCrateObject(Runtime& rt) {
        for (const ContainerController* c : rt.ActiveScene().FindObjectsOfType<ContainerController>())
            if (c->GetTransform().Position().z > SleepingCrate - 1) return &c->GetGameObject();
        return nullptr;
    }
};

TEST_F(LevelWakeTest, AFarCrateSleepsUntilTheRunnerIsWithinTheWakeDistanceAndIsThenBrokenByTheBombs) {
    Runtime& game = StartGame();
    std::optional<float> wokenAt;  // the runner's z after the frame the far crate woke in
    float lastAsleep = -1000;      // the runner's furthest z while the crate slept
    EXPECT_TRUE(PlayLevelToItsEnd(game, 90, [&](const FrameInput& f) {
        float before = PlayerController::Instance ? PlayerController::Instance->GetTransform().Position().z : -1000;
        StepWithInput(game, f);
        const GameObject* crate = FarCrateObject(game);
        if (wokenAt || !PlayerController::Instance || !crate) return;
        float after = PlayerController::Instance->GetTransform().Position().z;
        if (crate->DormantInHierarchy()) {
            EXPECT_LT(before, SleepingCrate - 60) << "the runner was within 60 of the crate at the frame's start";
            lastAsleep = after;
            return;
        }
        wokenAt = after;
        EXPECT_GE(after, SleepingCrate - 60) << "woken while the runner was further than 60 away";
    }));
    ASSERT_EQ(Main::CORE::LEVELMANAGER->LoadError(), "");
    ASSERT_TRUE(wokenAt) << "the far crate never woke";
    EXPECT_GT(lastAsleep, SleepingCrate - 60 - 0.5f) << "the crate slept all the way to the runner's approach";
    EXPECT_LT(*wokenAt, SleepingCrate - 60 + 0.5f) << "and woke as the runner came within 60";
    EXPECT_EQ(Main::RunTally::containersPlaced.Value(), 2);
    EXPECT_EQ(Main::RunTally::containersDestroyed.Value(), 2) << "the bombs broke the woken crate too";
    EXPECT_EQ(Main::CORE::DATA->GameState(), Main::GameStates::Win);
}

// Distance cards carry a bomb further than the wake distance: the bomb wakes what
// it could land on as it is thrown, while the runner is still far from it.
TEST_F(LevelWakeTest, ABombThrownPastTheWakeDistanceWakesTheCrateItCanReach) {
    Runtime& game = StartGame();
    bool checked = false;
    PlayLevelToItsEnd(game, 90, [&](const FrameInput& f) {
        for (BombController* b : game.ActiveScene().FindObjectsOfType<BombController>())
            if (!b->IsLaunched) b->Distance = SleepingCrate;  // as if carried by distance cards
        StepWithInput(game, f);
        const GameObject* crate = FarCrateObject(game);
        if (checked || Main::RunTally::bombsThrown.Value() == 0 || !crate || !PlayerController::Instance) return;
        checked = true;
        EXPECT_LT(PlayerController::Instance->GetTransform().Position().z, SleepingCrate - 60)
            << "the runner alone would not have woken it yet";
        EXPECT_FALSE(crate->DormantInHierarchy()) << "the first bomb, thrown 75 ahead, woke it";
    });
    EXPECT_TRUE(checked) << "no bomb was thrown";
}

// A parameter value that only the entry's own component can judge is told when
// the entry is made: here as the content check makes the whole level.
using LevelStreamFaultTest = GameTest::LevelCopyTest;

TEST_F(LevelStreamFaultTest, AFarEntrysBadParameterIsToldWhenTheWholeLevelIsMade) {
    UseLevel("content-stream-bad",
             {LayoutEntry("Templates/Rig/Rig", 0, 0, 0), LayoutEntry("Templates/Track/Ground", 0, 0, 30),
              LayoutEntry("Templates/Finish/FinishZone", 0, 0, 60),
              LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 90, "{\"Health\": \"lots\"}")},
             ", \"streamDistance\": 40");
    Runtime& game = StartGame();
    game.Step(1.0f / 60.0f);
    auto& levels = *Main::CORE::LEVELMANAGER;
    EXPECT_EQ(levels.LoadError(), "") << "the crate 90 down the track waits";
    levels.MakeWholeLevel();
    EXPECT_NE(levels.LoadError().find("entry 3"), std::string::npos) << levels.LoadError();
    EXPECT_NE(levels.LoadError().find("Health"), std::string::npos) << levels.LoadError();
    EXPECT_FALSE(PlayerController::Instance) << "half a level is no level: the rig went too";
}

}  // namespace
