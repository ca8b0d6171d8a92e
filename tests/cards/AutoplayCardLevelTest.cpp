/*
 * Runs a short card level from start to finish with the built-in player and checks what it did
 * with the cards. Two tests play the same level with the tutorial finished and unfinished, which
 * changes the order the cards end up in. The third records the input of one run, frame by frame,
 * and feeds it to a second game to compare the endings. Results are read from the global game
 * data, the run tally and the card slots in the scene, so these must be reset between two runs in
 * one test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/run/FrameInput.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/cards/CardController.h"
#include "game/core/GameReport.h"
#include "game/core/RunTally.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;
namespace fs = std::filesystem;

namespace {

// A short level with a transition phase: SIZE then POWER before the zone at z 30, crates after it, the finish at 62.
class AutoplayCardLevelTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        // The base fixture is set up first, as the level copy made below belongs to it.
        LevelCopyTest::SetUp();
        Screen::SetSize(720, 1280);
        UseLevel(
            "content-cardlevel",
            std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                     LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                     LayoutEntry("Templates/Cards/SIZE", 0.6f, 1.3f, 13),
                                     LayoutEntry("Templates/Cards/POWER", 0, 1.3f, 16, "{\"FillRate\": 0.25}"),
                                     LayoutEntry("Templates/Cards/TransitionZone", 0, 0, 30),
                                     LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 44, "{\"Health\": 1}"),
                                     LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 52, "{\"Health\": 1}"),
                                     LayoutEntry("Templates/Finish/FinishZone", 0, 0, 62)});
    }
};

// SIZE lies at z 13 and POWER at 16, so SIZE is picked up first. The swapped order on the
// platforms shows that the player chose by strength and not by arrival.
TEST_F(AutoplayCardLevelTest, BuiltInPlayerPlacesTheCardsAndWins) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    Runtime& game = StartGame();
    ASSERT_TRUE(Main::CORE::DATA);
    EXPECT_TRUE(PlayLevelToItsEnd(game, 120));
    EXPECT_EQ(Main::CORE::DATA->GameState(), Main::GameStates::Win);
    EXPECT_EQ(Main::RunTally::transitionPhases.Value(), 1);
    EXPECT_EQ(Main::RunTally::cardsCollected.Value(), 2);
    EXPECT_EQ(Main::RunTally::cardsPlaced.Value(), 2) << "both cards went onto the platforms through the pointer";
    EXPECT_EQ(game.ActiveScene().Find("ApplyArea"), nullptr) << "closed with the HUD's apply button, which hides it";
    auto slots = game.ActiveScene().FindObjectsOfType<CardController>();
    // The size is asserted before indexing. The slots are taken to come in platform order, front
    // first, which the report's list is expected to match.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->myType, CardUpgradeType::POWER) << "the strongest card on the front platform";
    EXPECT_EQ(slots[1]->myType, CardUpgradeType::SIZE);
    nlohmann::json report = Main::GameReport();
    EXPECT_EQ(report["cardsPlaced"], 2);
    // The third platform stays empty because the level has just two cards, and the report names it
    // so instead of leaving it out.
    EXPECT_EQ(report["slots"], nlohmann::json::parse(R"(["POWER", "SIZE", "Empty"])"));
}

TEST_F(AutoplayCardLevelTest, InTheFirstTutorialTheFirstArrivedCardGoesFirst) {
    // The stored flag is written before the game starts, so that the level begins in the tutorial.
    Main::Services::SetInt("IsTutorialFinished", 0);
    Runtime& game = StartGame();
    EXPECT_TRUE(PlayLevelToItsEnd(game, 120));
    EXPECT_EQ(Main::Services::GetInt("IsTutorialFinished", 0), 1) << "the first drop ended the tutorial";
    EXPECT_EQ(Main::RunTally::cardsPlaced.Value(), 2);
    auto slots = game.ActiveScene().FindObjectsOfType<CardController>();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0]->myType, CardUpgradeType::SIZE) << "the first card to arrive, the only one the first tutorial lets go";
    EXPECT_EQ(slots[1]->myType, CardUpgradeType::POWER);
}

// What a finished run leaves behind, to compare a run with its replay.
struct RunOutcome {
    Main::GameStates state;
    int money;
    int64_t placed;
    std::vector<CardUpgradeType> slots;
    // The defaulted comparison goes member by member, so two outcomes are equal when state, money,
    // count and the slots in their order all agree.
    bool operator==(const RunOutcome&) const = default;
};

RunOutcome Outcome(Runtime& game) {
    RunOutcome o{Main::CORE::DATA->GameState(), Main::CORE::DATA->Money(), Main::RunTally::cardsPlaced.Value(), {}};
    for (auto* slot : game.ActiveScene().FindObjectsOfType<CardController>()) o.slots.push_back(slot->myType);
    return o;
}

TEST_F(AutoplayCardLevelTest, ARecordedRunWithCardDragsReplaysToTheSameEnd) {
    std::vector<FrameInput> recorded;
    // Declared outside the block below, so the outcome outlives the first runtime, which is
    // destroyed before the second game starts.
    RunOutcome first;
    {
        // Seeded before the runtime exists, and with the same number again before the replay, so
        // that random draws made while loading match too.
        Random::Seed(7);
        Runtime game;
        InstallSubsystems(game);
        RegisterGame(game);
        game.LoadSceneNow(1);
        AutoPlayer player;
        // Ends when the player has nothing more to feed, or after 60 x 90 = 5400 frames, so a
        // stuck run cannot hang the test.
        for (int i = 0; i < 60 * 90 && player.Feed(game); ++i) {
            FrameInput f;
            // Copied after the player has fed its input and before the step. The recording run
            // steps with this same copy, so both runs get their input by one route.
            f.input = game.Get<Input>()->Pending();
            recorded.push_back(f);
            StepWithInput(game, f);
        }
        first = Outcome(game);
    }
    // A replay of a run that did not win, or placed no card, would prove little, so the test stops
    // here.
    ASSERT_EQ(first.state, Main::GameStates::Win);
    ASSERT_GE(first.placed, 1);

    TempDataFolder fresh;  // a new player: nothing stored from the first run
    GameTest::ResetServices();
    // The global data, loaded assets and tally do not go away with the first runtime. Left as they
    // were, the tally alone would make the second run's count of placed cards differ.
    Main::CORE::Clear();
    Assets::UnloadAll();
    Main::RunTally::Reset();
    Random::Seed(7);
    Runtime& game = StartGame();
    // No player is fed in this loop: the recorded frames are the sole input.
    for (const FrameInput& f : recorded) StepWithInput(game, f);
    EXPECT_EQ(Outcome(game), first) << "the same drags, the same slots, the same win";
}

}  // namespace
