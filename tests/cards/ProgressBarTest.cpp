/*
 * Plays the shipped game scene and follows tags from their release to the progress bar in the HUD.
 * A tag waits, hides and leaves a copy on the HUD; when the copy arrives, the tally goes up and
 * the bar gains one TagStep. The 35th step empties the bar and raises the level of the waiting
 * bombs. Load must come first in each scene test, since it builds the level and sets the bar
 * pointer that the checks read. The last test needs no scene and checks the step arithmetic alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/Game.h"
#include "game/bombs/BombStackController.h"
#include "game/cards/ProgressBarController.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/GameReport.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/extensions/Canvas.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

// Fixed step of a sixtieth of a second, so waits given in seconds become the same number of frames
// on each run.
constexpr float Frame = 1.0f / 60.0f;

// The shipped game scene on a 720 x 1280 screen, its first level made of the given layout entries.
class ProgressBarTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        // The tag's copy is placed in screen coordinates, so the tests fix the size they are
        // measured against.
        Screen::SetSize(720, 1280);
    }
    // Wraps the caller's entries between the rig and ground in front and a finish zone at z 120. A
    // failed ASSERT here leaves this function but not the test that called it, so bar is then not
    // updated.
    void Load(std::vector<std::string> entries) {
        entries.insert(entries.begin(), {LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                         LayoutEntry("Templates/Track/Ground", 0, 0, 60)});
        entries.push_back(LayoutEntry("Templates/Finish/FinishZone", 0, 0, 120));
        UseLevel("content-progress-bar", entries);
        StartGame();
        rt->Step(Frame);  // the level manager builds the level at the first frame
        ASSERT_TRUE(ProgressBarController::Instance) << "the HUD carries the bar";
        ASSERT_TRUE(BombStackController::Instance);
        bar = ProgressBarController::Instance.Get();
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame, since the division can land just under one: 0.7 s
        // gives 42 frames, where plain truncation could give 41.
        for (int i = 0; i < static_cast<int>(seconds / Frame + 0.5f); ++i) rt->Step(Frame);
    }
    // Tags as a container hit makes them, from the shipped template, in a row in front of the runner.
    void ReleaseTags(int n) {
        Vector3 at = PlayerController::Instance->GetTransform().Position() + Vector3{-2, 1.5f, 6};
        for (int i = 0; i < n; ++i) {
            GameObject* tag = Assets::Instantiate("Templates/Targets/Tag");
            ASSERT_TRUE(tag);
            // Rows of ten, 0.4 apart. Tag 34 sits in column 4 of row 3, so it is shifted by 1.6
            // across and 1.2 up.
            tag->GetTransform().SetPosition(at + Vector3{0.4f * static_cast<float>(i % 10), 0.4f * static_cast<float>(i / 10), 0});
        }
    }
    // Finds objects by the start of their name, hidden ones included. "Tag(Clone)" does not match
    // "UITag(Clone)", because the match has to begin at the first character.
    std::vector<GameObject*> Named(const std::string& prefix) {
        std::vector<GameObject*> out;
        for (Transform* r : rt->ActiveScene().Roots())
            r->GetGameObject().Walk([&](const GameObject& go) {
                if (go.Name().rfind(prefix, 0) == 0 && !go.IsDestroyed()) out.push_back(const_cast<GameObject*>(&go));
                return true;
            });
        return out;
    }
    // The material every waiting bomb's model is drawn with, or "mixed".
    std::string WaitingBombsMaterial() {
        // Stays empty if no bomb is waiting, and a bomb without a model or material reads "none".
        // Neither can pass for a real material path.
        std::string seen;
        for (auto& bomb : BombStackController::Instance->currentBombs) {
            auto* model = bomb->rocket.Get();
            auto* renderer = model ? model->GetComponentInChildren<MeshRenderer>() : nullptr;
            std::string m = renderer && renderer->SharedMaterial() ? renderer->SharedMaterial()->Path() : "none";
            if (!seen.empty() && seen != m) return "mixed";
            seen = m;
        }
        return seen;
    }
    // Empty when no bomb is waiting, in which case a loop over it checks nothing. The material
    // check beside it fails then.
    std::vector<int> WaitingBombLevels() {
        std::vector<int> levels;
        for (auto& bomb : BombStackController::Instance->currentBombs) levels.push_back(bomb->BombLevel);
        return levels;
    }
    // Looks at the bar's direct children, not at the bar object itself. One hidden child is enough
    // for false, and so is having no children.
    bool BarShown() {
        for (Transform* part : bar->GetTransform().Children())
            if (!part->GetGameObject().ActiveSelf()) return false;
        return bar->GetTransform().ChildCount() > 0;
    }

    // Belongs to the scene and is set by Load; it must not be used after that level is torn down.
    ProgressBarController* bar = nullptr;
};

// Real bombs on a sturdy crate: every point of damage releases a tag, and every tag released reaches the bar
// about two seconds later.
TEST_F(ProgressBarTest, BombsOnACrateReleaseTagsThatFlyIntoTheBar) {
    // The high health keeps the crate standing, so it goes on releasing tags under repeated hits.
    Load({LayoutEntry("Templates/Targets/BigCrate", 0, 0, 16, "{\"Health\": 400}")});
    Main::CORE::LEVELMANAGER->StartGame();
    size_t released = 0;
    bool copyFlew = false;
    for (int i = 0; i < 60 * 6; ++i) {
        rt->Step(Frame);
        // Tags are hidden and not destroyed once they turn, so the latest count covers those
        // released since the start.
        released = Named("Tag(Clone)").size();
        copyFlew = copyFlew || !Named("UITag(Clone)").empty();
    }
    ASSERT_GE(released, 3u) << "the bombs hit the crate";
    EXPECT_TRUE(copyFlew);
    Run(2.3f);  // the last tags' flight
    int64_t arrived = Main::RunTally::tagsCollected.Value();
    // At least, not exactly: bombs may go on releasing tags while the last ones fly.
    EXPECT_GE(arrived, static_cast<int64_t>(released)) << "every tag released by then has arrived";
    // The bar empties at each 35th tag, so the remainder is what it shows: 40 arrivals would leave
    // five steps.
    EXPECT_FLOAT_EQ(bar->currentFillRate, static_cast<float>(arrived % 35) * ProgressBarController::TagStep);
    EXPECT_EQ(Main::GameReport()["tagsCollected"], arrived);
}

// The HUD copy starts where the tag is on the screen when it turns, 1.35 s after it was made, and hops straight up.
TEST_F(ProgressBarTest, ATagsCopyStartsAtTheTagsPointOnTheScreen) {
    Load({});
    ReleaseTags(1);
    GameObject* tag = Named("Tag(Clone)").at(0);
    int frames = 0;
    // The limit keeps a copy that never appears from hanging the test.
    while (Named("UITag(Clone)").empty() && frames < 200) {
        rt->Step(Frame);
        ++frames;
    }
    // 1.35 s is 81 frames; the tolerance allows for a frame of rounding either way.
    EXPECT_NEAR(frames, 1.35f / Frame, 1.5f);
    EXPECT_FALSE(tag->ActiveSelf()) << "the tag hides, it is not destroyed";
    // The hidden tag keeps its position, so its screen point can still be worked out after the
    // copy appears. The hop is vertical, hence the tight check on x and the looser one on y.
    Vector2 expected = Tessarin::Extentions::Canvas::GetScreenPosition(tag->GetTransform());
    Vector3 copy = Named("UITag(Clone)").at(0)->GetTransform().Position();
    EXPECT_NEAR(copy.x, expected.x, 0.5f);
    EXPECT_GE(copy.y, expected.y - 0.5f);
    EXPECT_LT(copy.y, expected.y + 15) << "at most the first frame of its hop";
    Run(1.0f);
    EXPECT_TRUE(Named("UITag(Clone)").empty()) << "the copy is gone once it has counted";
    EXPECT_EQ(Main::RunTally::tagsCollected.Value(), 1);
    EXPECT_EQ(Named("Tag(Clone)").size(), 1u) << "the hidden tag stays in the scene";
}

// Every 35 tags the waiting bombs move up one model for the rest of the level; nothing is stored.
TEST_F(ProgressBarTest, ThirtyFiveTagsMoveTheWaitingBombsUpAModel) {
    struct Case {
        const char* what;
        std::vector<int> batches;  // tags released together, a second and a half apart
        int bombLevel;
        int fillSteps;
        const char* material;
        const char* bottom;
        const char* top;
    };
    // With 36 tags the bar ends at 0 and not at 1, as the extra one goes with the reset. At level
    // 2 there is no further model, so the top picture repeats Bomb2, and level 3 changes the
    // number alone.
    const Case cases[] = {
        {"34 tags fill all but one step", {34}, 0, 34, "Materials/Bomb0", "Bomb0", "Bomb1"},
        {"the 35th fills the bar, upgrades and empties it", {35}, 1, 0, "Materials/Bomb1", "Bomb1", "Bomb2"},
        {"a 36th arriving with it is lost with the reset", {36}, 1, 0, "Materials/Bomb1", "Bomb1", "Bomb2"},
        {"twice full, twice up", {35, 35}, 2, 0, "Materials/Bomb2", "Bomb2", "Bomb2"},
        {"past the last model the level still rises", {35, 35, 35}, 3, 0, "Materials/Bomb2", "Bomb2", "Bomb2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load({});
        Main::CORE::LEVELMANAGER->StartGame();
        Run(0.5f);
        for (int n : c.batches) {
            ReleaseTags(n);
            // Longer than a tag's flight of about two seconds, so a batch has been counted before
            // the next is released.
            Run(2.6f);
        }
        EXPECT_EQ(BombStackController::Instance->currentBombLevel, c.bombLevel);
        for (int level : WaitingBombLevels()) EXPECT_EQ(level, c.bombLevel);
        EXPECT_EQ(WaitingBombsMaterial(), c.material);
        EXPECT_FLOAT_EQ(bar->currentFillRate, static_cast<float>(c.fillSteps) * ProgressBarController::TagStep);
        EXPECT_NEAR(bar->fillImage->FillAmount(), static_cast<float>(c.fillSteps) / 35, 1e-4f);
        EXPECT_EQ(bar->bottomImage->sprite, std::string("Pictures/Bombs/") + c.bottom + ".png");
        EXPECT_EQ(bar->topImage->sprite, std::string("Pictures/Bombs/") + c.top + ".png");
        EXPECT_EQ(Main::Services::GetInt("BombLevel", 0), 0) << "an in-level upgrade is not stored";
        EXPECT_EQ(Main::GameReport()["bombLevel"], c.bombLevel);
        // Gives the next case a fresh game. The framework calls SetUp before the test body and
        // TearDown after it, so ending each pass with SetUp keeps the calls paired.
        TearDown();
        SetUp();
    }
}

TEST_F(ProgressBarTest, TheBarHidesDuringTheTransitionPhaseAndKeepsCounting) {
    Load({LayoutEntry("Templates/Cards/TransitionZone", 0, 0, 16)});
    int phases = 0;
    // Counts the starts of the phase, which lets the loop below stop on the frame the runner
    // reaches the zone.
    uint64_t listener = PlayerController::OnTransitionStarted.AddListener([&] { ++phases; });
    Main::CORE::LEVELMANAGER->StartGame();
    ReleaseTags(2);
    Run(2.5f);
    EXPECT_TRUE(BarShown());
    for (int i = 0; i < 60 * 20 && phases == 0; ++i) rt->Step(Frame);
    // The listener holds a reference to a local variable and the event is static, so it has to go
    // before the test returns. It is removed ahead of the ASSERT, which could return early.
    PlayerController::OnTransitionStarted.RemoveListener(listener);
    ASSERT_EQ(phases, 1) << "the runner reached the zone";
    EXPECT_FALSE(BarShown());
    // Two tags counted before the phase and three during it make the five steps expected below.
    ReleaseTags(3);
    Run(2.5f);
    EXPECT_FALSE(BarShown());
    EXPECT_FLOAT_EQ(bar->currentFillRate, 5 * ProgressBarController::TagStep) << "tags arriving in the phase count";
    PlayerController::Instance->FinishTransitionPhase();
    Run(0.7f);  // the runner steps back onto the platforms, then the phase ends
    EXPECT_TRUE(BarShown());
    EXPECT_NEAR(bar->fillImage->FillAmount(), 5.0f / 35, 1e-4f) << "the progress survives the hiding";
}

// Adding a rounded step 35 times may not give exactly 1, and IsFull has to accept the sum anyway.
// Its leeway must stay below 0.00001, as 0.99999 is not full, and 34 steps reach only about 0.971.
TEST(ProgressBarRuleTest, ThirtyFiveStepsAddUpToAFullBar) {
    float r = 0;
    for (int i = 0; i < 34; ++i) r += ProgressBarController::TagStep;
    EXPECT_FALSE(ProgressBarController::IsFull(r));
    r += ProgressBarController::TagStep;
    EXPECT_TRUE(ProgressBarController::IsFull(r));
    EXPECT_TRUE(ProgressBarController::IsFull(1.5f));
    EXPECT_FALSE(ProgressBarController::IsFull(0.99999f));
}

}  // namespace
