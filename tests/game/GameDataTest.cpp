#include <stdexcept>

#include "GameCoreFixture.h"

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

TEST_F(GameCoreTest, StoredFlagsReadTrueOnlyWhenExactlyOne) {
    Build();
    struct Flag {
        const char* key;
        bool (GameData::*read)() const;
    };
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

TEST_F(GameCoreTest, StoredMoneyIsLoadedAtStartUp) {
    S::SetInt("Money", 130);
    Build();
    EXPECT_EQ(data->money, 130);
}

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
        EXPECT_EQ(data->money, c.money);
    }
}

TEST_F(GameCoreTest, RemoteReadsFallBackToTheirDefaults) {
    Build();
    EXPECT_FALSE(data->RemoteBoolExample());
    EXPECT_EQ(data->RemoteStringExample(), "Text from remote");
    EXPECT_EQ(data->RemoteListExample(), (std::vector<int>{1, 2, 3, 3, 4}));
    S::SetRemote("RemoteListExample", "7*-2*7");
    S::SetRemote("RemoteBoolExample", "true");
    EXPECT_EQ(data->RemoteListExample(), (std::vector<int>{7, -2, 7}));
    EXPECT_TRUE(data->RemoteBoolExample());
}

TEST(StarList, RejectsPiecesThatAreNotIntegers) {
    for (const char* bad : {"1**2", "", "1*", "a*2", "1.5", "3000000000"})
        EXPECT_ANY_THROW(ParseStarList(bad)) << '"' << bad << '"';
    EXPECT_EQ(ParseStarList("42"), (std::vector<int>{42}));
}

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
    auto& second = rt.ActiveScene().CreateObject("Debugger 2").AddComponent<Debugger>();
    EXPECT_EQ(CORE::DEBUG.Get(), first);
    rt.ActiveScene().DestroyImmediate(first->GetGameObject());
    rt.ActiveScene().CreateObject("Debugger 3").AddComponent<Debugger>();
    EXPECT_EQ(CORE::DEBUG.Get(), nullptr) << "the slot stays with the first, now gone";
    EXPECT_NE(CORE::DEBUG.Get(), &second);
}

}  // namespace
