// A purchase, a win and a wheel claim are each stored whole or not at all: a
// kill at any commit point of the settings store leaves the state before the
// operation or the state after it, never one between.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/DebugOptions.h"
#include "game/player/PlayerController.h"
#include "game/targets/FinishSlotMultiplier.h"
#include "tests/meta/UpgradeScene.h"
#include "tests/settings/CommitPoints.h"

using namespace Tessarin;
using Tessarin::Testing::UpgradeScene;
namespace S = Tessarin::Main::Services;

namespace {

class AllOrNothingTest : public UpgradeScene {
protected:
    // Plays `play` once to learn the states between its operations, then once
    // per commit point, killed there, and checks what each kill left stored.
    // Returns how many commit points there were.
    int KillAtEveryCommit(const std::function<void(CommitPoints::Child&)>& play,
                          const std::function<void(const nlohmann::json&)>& alsoCheck = {}) {
        engine::Settings::Close();
        CommitPoints::Saved before(dataFolder.path);
        CommitPoints::Run whole = CommitPoints::PlayInChild(0, play);
        EXPECT_FALSE(whole.killed);
        EXPECT_GE(whole.boundaries.size(), 2u) << "the child played to its end";
        int point = 1;
        for (;; ++point) {
            before.PutBack();
            CommitPoints::Run run = CommitPoints::PlayInChild(point, play);
            if (!run.killed) break;
            nlohmann::json found = engine::Settings::Snapshot();
            SCOPED_TRACE("killed at commit " + std::to_string(point));
            bool between = std::find(whole.boundaries.begin(), whole.boundaries.end(), found) == whole.boundaries.end();
            EXPECT_FALSE(between) << "a state between two operations: " << found.dump();
            if (alsoCheck) alsoCheck(found);
            if (point > 60 || HasFailure()) break;
        }
        before.PutBack();
        return point - 1;
    }
    engine::Vector2 ClaimButton() {
        engine::GameObject* end = scene().Find("LevelEnd");
        engine::Transform* claim = end ? end->GetTransform().Find("WinScreen/ClaimButton") : nullptr;
        if (!claim) throw std::runtime_error("no LevelEnd/WinScreen/ClaimButton");
        return Middle(claim->GetGameObject());
    }
};

TEST_F(AllOrNothingTest, AKillAtAnyCommitOfAPurchaseLeavesItWholeOrUnmade) {
    S::SetInt("Money", 20000);
    int points = KillAtEveryCommit([this](CommitPoints::Child& child) {
        Load(20000);
        child.Arm();
        child.Boundary();
        // PLATFORM stores its price, value, level and bought card; the others their price, value and level.
        for (const char* name : {"Platform", "Income", "FireRate", "Platform"}) {
            Tap(Button(name));
            child.Boundary();
        }
    });
    EXPECT_EQ(points, 4) << "one commit a purchase";
}

TEST_F(AllOrNothingTest, AKillAtAnyCommitOfAWinOrAClaimLeavesItWholeOrUnmade) {
    S::SetInt("Money", 300);
    S::SetFloat("INCOME", 1.5f);
    int points = KillAtEveryCommit(
        [this](CommitPoints::Child& child) {
            Load(300);
            TapToStart();
            child.Arm();
            child.Boundary();
            Main::DebugOptions::FinishGame();  // the reward, the money and the next level
            child.Boundary();
            Run(0.5f);
            child.Boundary();
            Tap(ClaimButton());  // the earnings times the wheel's multiplier
            child.Boundary();
        },
        [](const nlohmann::json& found) {
            // The level-completed report is written once the win is stored, and only then.
            int won = found.value("LastLevel", 0) - 1;
            int completed = 0;
            for (const std::string& r : GameTest::Reports()) completed += r == "completed 2";
            EXPECT_EQ(completed, won) << "completed reports for the stored level counter " << found.value("LastLevel", 0);
        });
    EXPECT_EQ(points, 2) << "one commit for the win, one for the claim";
}

TEST_F(AllOrNothingTest, AKillAtAnyCommitOfAWinAtTheFinishKeepsItsHighScoreWithIt) {
    // The built-in player plays the level; once the runner nears the finish
    // zone the rest of the run, the win and the claim, is played again in a
    // child for every commit point from there on.
    Load(0);
    std::optional<CommitPoints::Saved> atTheFinish;
    std::optional<CommitPoints::Child> child;
    nlohmann::json before;
    std::vector<nlohmann::json> boundaries;
    int points = 0;
    auto forkHere = [&](int k) {
        return CommitPoints::Fork(k, [&](CommitPoints::Child& c) {
            c.Arm();
            c.Boundary();
            child.emplace(c);
        });
    };
    // Returns in the children at once; the parent checks what each one left.
    auto killAtEveryCommitFromHere = [&] {
        before = engine::Settings::Snapshot();
        atTheFinish.emplace(dataFolder.path);
        CommitPoints::Run whole = forkHere(0);
        if (child) return;
        boundaries = whole.boundaries;
        for (int k = 1; k < 40; ++k) {
            atTheFinish->PutBack();
            CommitPoints::Run run = forkHere(k);
            if (child) return;
            if (!run.killed) break;
            points = k;
            nlohmann::json found = engine::Settings::Snapshot();
            SCOPED_TRACE("killed at commit " + std::to_string(k));
            bool between = std::find(boundaries.begin(), boundaries.end(), found) == boundaries.end();
            EXPECT_FALSE(between) << "a state between two operations: " << found.dump();
            bool won = found["LastLevel"] != before["LastLevel"];
            bool newHighScore = found.value("HighScore", 0.0) != before.value("HighScore", 0.0);
            EXPECT_EQ(won, newHighScore) << "the high score is stored with its win: " << found.dump();
        }
        atTheFinish->PutBack();
    };
    auto nearTheFinish = [] {
        auto* zone = FinishSlotMultiplier::instance().Get();
        auto* runner = Tools::Player::PlayerController::Instance.Get();
        return zone && runner && runner->GetTransform().Position().z > zone->GetTransform().Position().z - 5;
    };
    auto step = [&](const engine::FrameInput& f) {
        if (!atTheFinish && nearTheFinish()) killAtEveryCommitFromHere();
        engine::StepWithInput(*rt, f);
        if (child) child->Boundary();
    };
    bool won = PlayLevelToItsEnd(*rt, 200, step, false);
    if (child) {
        ClaimTheWheel(*rt, 10, step);
        CommitPoints::EndChild();
    }
    EXPECT_TRUE(won);
    EXPECT_TRUE(atTheFinish.has_value()) << "the runner reached the finish zone";
    EXPECT_GE(points, 2) << "the win and the claim at least";
    EXPECT_GE(boundaries.size(), 2u);
}

}  // namespace
