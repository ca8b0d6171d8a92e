/*
 * Plays a level through start, win and loss and checks the game state, money, level counter,
 * reports and events that come of it. Stored values a test relies on are written before the
 * managers are built; then the first frame runs and the test calls the level manager directly.
 * StartScene does the building and the first frame, except where a test has to set level manager
 * fields between the two. A test that runs several cases resets the stored values and builds anew
 * for each.
 */
#include "GameCoreFixture.h"
#include "engine/core/Log.h"

using namespace Tessarin::Main;
namespace S = Tessarin::Main::Services;

namespace {

class LevelFlowTest : public GameCoreTest {
protected:
    // Builds the managers and runs the first frame (the level manager's start).
    void StartScene() {
        Build();
        // The listeners need the managers that Build makes, and go on before the first frame so
        // that nothing raised from then on is missed.
        levels->OnLevelStart.AddListener([this] { events.push_back("start"); });
        levels->OnLevelEnd.AddListener([this] { events.push_back("end"); });
        Frame();
    }
    // Kept across rebuilds within one test, so a loop that counts events has to clear it for each
    // case.
    std::vector<std::string> events;
};

TEST_F(LevelFlowTest, StartEntersTutorialUntilTheTutorialIsFinished) {
    for (int finished : {0, 1}) {
        S::ResetAll();
        S::SetInt("TutorialFinished", finished);
        StartScene();
        levels->StartGame();
        EXPECT_EQ(data->gameState, finished ? GameStates::OnGame : GameStates::Tutorial);
        // With no counter stored it counts as 0, and reports number levels from 1, hence "started
        // 1" in both cases.
        EXPECT_EQ(Reports().back(), "started 1");
    }
}

TEST_F(LevelFlowTest, StartRecordsTheMoneyTheLevelBeganWith) {
    S::SetInt("Money", 50);
    StartScene();
    levels->StartGame();
    data->SetMoney(65);
    EXPECT_EQ(data->totalMoneyFromLevel(), 15);
}

TEST_F(LevelFlowTest, WinRewardIsIncomeTimesBaseRoundedHalfToEven) {
    struct Case {
        float income;  // < 0: not stored
        int reward;
    };
    // The base is 20: 1.125 gives 22.5 and rounds down to 22, 1.375 gives 27.5 and rounds up to
    // 28, and 0.025 gives 0.5 and rounds to 0. Without a stored income the factor is 1.
    for (Case c : {Case{1.125f, 22}, Case{1.375f, 28}, Case{-1, 20}, Case{1.5f, 30}, Case{0.025f, 0}}) {
        S::ResetAll();
        S::SetInt("Money", 100);
        if (c.income >= 0) S::SetFloat("INCOME", c.income);
        StartScene();
        levels->StartGame();
        levels->FinishGame();
        EXPECT_EQ(data->money, 100 + c.reward) << c.income;
        EXPECT_EQ(S::GetInt("Money", -1), 100 + c.reward);
    }
}

TEST_F(LevelFlowTest, WinReportsTheLevelThenAdvancesTheCounter) {
    S::SetInt("LastLevel", 4);
    StartScene();
    levels->StartGame();
    levels->FinishGame();
    EXPECT_EQ(data->gameState, GameStates::Win);
    // The stored 4 is reported as 5 both times, so the report has to go out before the counter
    // moves on; otherwise the second would say 6.
    EXPECT_EQ(Reports(), (std::vector<std::string>{"started 5", "completed 5"}));
    EXPECT_EQ(data->LastLevel(), 5);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
}

TEST_F(LevelFlowTest, LevelEndsOnlyOnceAndOnlyWhilePlaying) {
    enum End { Win, Loss };
    struct Case {
        const char* name;
        End first, second;
        GameStates state;
        int lastLevel;
    };
    const Case cases[] = {{"win twice", Win, Win, GameStates::Win, 1},
                          {"win after loss", Loss, Win, GameStates::Fail, 0},
                          {"loss after win", Win, Loss, GameStates::Win, 1}};
    auto end = [this](End e) { e == Win ? levels->FinishGame() : levels->GameOver(); };
    for (const Case& c : cases) {
        S::ResetAll();
        events.clear();
        StartScene();
        levels->StartGame();
        end(c.first);
        // Taken after the first ending, so that any reward or report from the second shows up as a
        // difference.
        int money = data->money;
        size_t reports = Reports().size();
        end(c.second);
        EXPECT_EQ(data->gameState, c.state) << c.name;
        EXPECT_EQ(data->LastLevel(), c.lastLevel) << c.name;
        EXPECT_EQ(data->money, money) << c.name;
        EXPECT_EQ(Reports().size(), reports) << c.name;
        EXPECT_EQ(events.size(), 2u) << c.name;
    }
}

TEST_F(LevelFlowTest, NothingEndsBeforeTheStart) {
    StartScene();
    levels->FinishGame();
    levels->GameOver();
    EXPECT_EQ(data->gameState, GameStates::PreGame);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LevelFlowTest, LossKeepsTheCounter) {
    S::SetInt("LastLevel", 2);
    StartScene();
    levels->StartGame();
    levels->GameOver();
    EXPECT_EQ(Reports().back(), "failed 3");
    EXPECT_EQ(data->LastLevel(), 2);
}

TEST_F(LevelFlowTest, CustomLevelIsPlayedAndAWinStillAdvancesTheStoredCounter) {
    S::SetInt("LastLevel", 7);
    Build();
    // Set before the first frame, because that is when the level manager settles its current
    // level.
    levels->customLevel = true;
    levels->customLevelNo = 4;
    Frame();
    EXPECT_EQ(levels->currentLevel, 4);
    EXPECT_EQ(levels->GetLevelIndex(10), 4);
    levels->StartGame();
    levels->FinishGame();
    // The win counts on from the stored 7, not from the custom level 4.
    EXPECT_EQ(data->LastLevel(), 8);
}

TEST_F(LevelFlowTest, NegativeCustomLevelPlaysTheFirstWithAWarning) {
    engine::LogCapture log;
    Build();
    levels->customLevel = true;
    levels->customLevelNo = -2;
    Frame();
    EXPECT_EQ(levels->currentLevel, 0);
    EXPECT_TRUE(log.Contains("customLevelNo -2", engine::LogLevel::Warning));
}

TEST_F(LevelFlowTest, EmptySourceCreatesNothingButTheLevelCanStart) {
    // Counts loads over the direct calls below and the first frame after them.
    int loads = 0;
    Build();
    levels->OnLevelLoad.AddListener([&] { ++loads; });
    for (auto type : {LevelListTypes::PrefabList, LevelListTypes::PrefabFromFolder, LevelListTypes::LevelAssetList,
                      LevelListTypes::LevelAssetFromFolder}) {
        levels->LevelListType = type;
        levels->SetCurrentLevelObject();
        EXPECT_FALSE(levels->currentLevelObject);
        EXPECT_FALSE(levels->currentSO);
    }
    Frame();
    EXPECT_EQ(loads, 0);
    levels->StartGame();
    EXPECT_TRUE(IsPlaying(data->gameState));
}

}  // namespace
