/*
 * Checks the frame rate text and its smoothing, the info box's edit switch, and the debug page,
 * which writes stored values within limits while a built game is running.
 */
#include <gtest/gtest.h>

#include "GameCoreFixture.h"
#include "game/core/DebugOptions.h"
#include "game/extensions/FPSDisplay.h"
#include "game/extensions/InfoBox.h"

using namespace Tessarin::Main;
using Tessarin::Extentions::FPSDisplay;
namespace S = Tessarin::Main::Services;

namespace {

TEST(FPSDisplay, AverageStartsAtZeroAndMovesATenthOfTheWay) {
    engine::Runtime rt;
    auto& fps = rt.ActiveScene().CreateObject("FPS").AddComponent<FPSDisplay>();
    EXPECT_EQ(rt.Time().targetFrameRate, 300);
    // The average starts at 0, so one sample of 16.67 ms moves it to 1.67 ms, shown as 2ms and 600
    // FPS.
    EXPECT_EQ(fps.Sample(1.0f / 60), "2ms\n600.0 FPS");
    for (int i = 0; i < 200; ++i) fps.Sample(1.0f / 60);
    EXPECT_EQ(FPSDisplay::Format(fps.deltaTime), "17ms\n60.0 FPS");
    fps.Sample(0.5f);
    // A tenth of the way from 0.0167 to 0.5 is 0.0167 + 0.0483 = 0.065.
    EXPECT_NEAR(fps.deltaTime, 0.065f, 0.0005f);
}

TEST(InfoBox, ToggleTwiceRestoresEditMode) {
    Tessarin::Extentions::InfoBox box;
    box.ToggleEditMode();
    EXPECT_TRUE(box.editMode);
    box.ToggleEditMode();
    EXPECT_FALSE(box.editMode);
}

TEST_F(GameCoreTest, DebugPageWorksOnStoredValuesAndNeverStoresNegatives) {
    Build();
    DebugOptions::SetLastLevel(-3);
    EXPECT_EQ(S::GetInt("LastLevel", -1), 0);
    DebugOptions::SetMoney(-10);
    EXPECT_EQ(S::GetInt("Money", -1), 0);
    S::SetInt("Money", -5);
    EXPECT_EQ(DebugOptions::Money(), 0) << "shown as 0";
    DebugOptions::SetMoney(500);
    EXPECT_EQ(data->money, 0) << "the running game keeps its money until the next load";
    DebugOptions::SetLastLevel(INT32_MAX);
    EXPECT_EQ(S::GetInt("LastLevel", -1), GameData::MaxLevelCounter) << "the next level still has a number";
    DebugOptions::SetMoney(INT32_MAX);
    EXPECT_EQ(S::GetInt("Money", -1), GameData::MaxMoney) << "a reward still fits";
    S::SetInt("Money", INT32_MAX);
    EXPECT_EQ(DebugOptions::Money(), GameData::MaxMoney);
    DebugOptions::SetMoney(500);
    DebugOptions::SetTutorialFinished(true);
    // Unlike the money, the tutorial flag reaches the running game at once.
    EXPECT_TRUE(data->TutorialFinished());
    Frame();
    // A level can be won only while it is being played, so it is started before the debug page
    // finishes it.
    levels->StartGame();
    DebugOptions::FinishGame();
    EXPECT_EQ(data->gameState, GameStates::Win);
}

}  // namespace
