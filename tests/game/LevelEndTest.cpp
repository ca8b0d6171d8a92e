/*
 * Plays the shipped game scene to a win or a loss and checks the end screens, the money stored and
 * the scene that follows. A test first writes its saved values, then LoadAndStart loads the scene
 * and taps to begin, DebugOptions ends the level, and taps and fixed steps drive the rest.
 * WinAndSeeTheWheel and WaitForMultiplier bring the wheel to a known place before a test reads or
 * taps it. Saved values, the content root and the CORE managers are shared by the whole process,
 * so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "GameTestServices.h"
#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/DebugOptions.h"
#include "game/core/GameData.h"
#include "game/core/GameReport.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "game/meta/SpinWheel.h"

using namespace engine;
using namespace Tessarin::Main;
using Tessarin::Tools::SpinWheel::Handle;
using Tessarin::Tools::SpinWheel::SpinWheel;
namespace fs = std::filesystem;

namespace {

// The wheel makes half a turn a second, so one step turns it 3 degrees and a slice of 45 degrees
// stays under the pointer for 15 steps.
constexpr float Frame = 1.0f / 60;
// The shipped wheel's slices, clockwise from the top: the order they pass under the pointer.
const float ShippedSlices[] = {2, 3, 1.5f, 5, 2, 4, 1.5f, 3};

// The shipped game scene at phone size, played to its end through the debug
// console's page and touched through the input module.
class LevelEndTest : public ::testing::Test {
protected:
    // Remembers the content root before a test can swap it for a copy. The screen size is set
    // before the scene loads, and the fixed tap positions in the tests are pixels of this 720 by
    // 1280 screen.
    void SetUp() override {
        CORE::Clear();
        RunTally::Reset();
        GameTest::ResetServices();
        Assets::UnloadAll();
        shipped = Resources::Root();
        Screen::SetSize(720, 1280);
    }
    // The shipped root is put back before the copy is deleted, so the resources never point at a
    // folder that is gone. The path stays empty unless UseContentCopy ran.
    void TearDown() override {
        Assets::UnloadAll();
        Resources::SetRoot(shipped);
        if (!copy.empty()) fs::remove_all(copy);
        CORE::Clear();
        GameTest::ResetServices();
    }
    // Types, subsystems and the game must be registered before the scene that uses them is loaded.
    // Saved values belong before this call, since the scene starts from them.
    void Load() {
        RegisterEngineComponents();
        InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        rt.Step(Frame);
    }
    // Loads the scene and starts the level with a tap on "tap to play".
    void LoadAndStart() {
        Load();
        Tap({360, 640});
        ASSERT_TRUE(IsPlaying(CORE::DATA->GameState()));
    }
    // A tap takes two steps, one with the button going down and one with it coming up at the same
    // place. The wheel can turn on during both, so a tap meant for one slice needs that slice to
    // last longer than two steps.
    void Tap(Vector2 at) {
        FrameInput press;
        press.input.pointer = at;
        press.input.buttons = 1;
        press.input.changes = {{PressChange::Source::Button, MouseButton::Left, true, at}};
        StepWithInput(rt, press);
        FrameInput release = press;
        release.input.buttons = 0;
        release.input.changes = {{PressChange::Source::Button, MouseButton::Left, false, at}};
        StepWithInput(rt, release);
    }
    // The small margin keeps rounding in the summed time from adding a step: 0.05 s gives exactly
    // 3 steps and 1 s gives 60.
    void Wait(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += Frame) rt.Step(Frame);
    }
    // Finds switched-off screens too, which the tests rely on to see that one is hidden. A missing
    // object throws with its path, which fails the test with a readable reason. Look things up
    // again after a scene change, because the reference belongs to the scene it came from.
    GameObject& Find(const std::string& path) {
        Transform* root = rt.ActiveScene().Find("LevelEnd") ? &rt.ActiveScene().Find("LevelEnd")->GetTransform() : nullptr;
        if (!root) throw std::runtime_error("no LevelEnd in the scene");
        Transform* t = root->Find(path);
        if (!t) throw std::runtime_error("no LevelEnd/" + path);
        return t->GetGameObject();
    }
    std::string TextOf(const std::string& path) { return Find(path).GetComponent<Text>()->GetText(); }
    // Corners 0 and 2 lie diagonally opposite, so their average is the centre wherever the pivot
    // is.
    Vector2 MiddleOf(const std::string& path) {
        Vector3 c[4];
        Find(path).GetComponent<RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    SpinWheel& Wheel() { return *Find("WinScreen").GetComponent<SpinWheel>(); }
    // Degrees the wheel has turned, counter-clockwise, 0 to 360.
    float WheelAngle() {
        // Follows where the wheel's own right axis points. atan2 answers from -180 to 180, so a
        // turn of 270 degrees comes back as -90 and is lifted to 270. Around a full turn the
        // result may be just above 0 or just below 360.
        Vector3 right = Wheel().wheel->GetTransform().Rotation() * Vec3::Right;
        float a = std::atan2(right.y, right.x) * 180 / 3.14159265f;
        return a < 0 ? a + 360 : a;
    }
    // Wins through the console page and steps to the first frame the wheel turns.
    void WinAndSeeTheWheel() {
        // Stops at the first step that moves the wheel, so callers start with exactly one step of
        // turning behind them.
        DebugOptions::FinishGame();
        for (int i = 0; i < 10 && WheelAngle() == 0; ++i) rt.Step(Frame);
        ASSERT_GT(WheelAngle(), 0) << "the wheel turns";
    }
    // Steps until the given multiplier is under the pointer, within two turns.
    void WaitForMultiplier(float m) {
        // 240 steps of 3 degrees make the two turns. It stops on the first step that shows the
        // value, which leaves nearly the whole slice for a tap. Values that occur twice, such as
        // 3, are met at whichever slice comes first.
        for (int i = 0; i < 240 && Wheel().Multiplier() != m; ++i) rt.Step(Frame);
        ASSERT_EQ(Wheel().Multiplier(), m);
    }
    // Must run before the scene is loaded, so that the templates are read from the copy. The
    // process id in the name keeps test processes running side by side out of each other's folder.
    void UseContentCopy() {
        copy = fs::temp_directory_path() / ("content-level-end-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(shipped, copy, fs::copy_options::recursive);
        Resources::SetRoot(copy);
    }

    // Declared before the runtime and therefore destroyed after it, so the data folder outlasts
    // the scene.
    TempDataFolder dataFolder;
    Runtime rt;
    fs::path shipped, copy;
};

// LastLevel counts from 0 while the title counts from 1, so a stored 2 is shown as level 3.
TEST_F(LevelEndTest, AWinShowsTheLevelTheMoneyEarnedCountingUpAndTheWheelsOffer) {
    Services::SetInt("LastLevel", 2);
    Services::SetInt("Money", 100);
    Services::SetFloat("INCOME", 4);  // a reward of 80
    LoadAndStart();
    EXPECT_FALSE(Find("WinScreen").ActiveSelf());
    DebugOptions::FinishGame();
    rt.Step(Frame);
    ASSERT_TRUE(Find("WinScreen").ActiveInHierarchy());
    EXPECT_FALSE(Find("LoseScreen").ActiveSelf());
    EXPECT_EQ(TextOf("WinScreen/Title"), "Level 3 complete");
    int early = std::stoi(TextOf("WinScreen/Earned/Amount"));
    // At an even pace 0.3 s of the 0.8 s would show only about 30 of the 80, so a reading above 40
    // proves the quick start.
    Wait(0.3f);
    int later = std::stoi(TextOf("WinScreen/Earned/Amount"));
    EXPECT_LT(early, later) << "the earned money counts up";
    EXPECT_LT(later, 80);
    EXPECT_GT(later, 40) << "fast at first: past half the amount in under half the shipped 0.8 s";
    Wait(1);
    EXPECT_EQ(TextOf("WinScreen/Earned/Amount"), "80");
    WaitForMultiplier(3);
    EXPECT_EQ(TextOf("WinScreen/ClaimButton/Label"), "Claim 3x");
    EXPECT_EQ(TextOf("WinScreen/Bonus"), "+240") << "80 earned times 3";
    WaitForMultiplier(1.5f);
    EXPECT_EQ(TextOf("WinScreen/ClaimButton/Label"), "Claim 1.5x");
    EXPECT_EQ(TextOf("WinScreen/Bonus"), "+120");
}

// Half a turn a second, counter-clockwise: the slices pass under the pointer in
// order, each taking an eighth of a turn. The boundaries come every 0.25 s from
// 0.125 s, when the first slice (centred under the pointer at the start) has
// turned half its width away; the multiplier is read a twentieth of a second
// either side of each.
TEST_F(LevelEndTest, TheMultiplierIsThatOfTheSliceUnderThePointerAfterTSecondsOfTurning) {
    LoadAndStart();
    WinAndSeeTheWheel();
    int frames = 1;  // the wheel has turned once
    for (int boundary = 0; boundary < 9; ++boundary) {
        for (float side : {-0.05f, 0.05f}) {
            // For the first boundary the times are 0.075 s and 0.175 s. Rounded up to whole steps
            // these are 5 and 11, or 15 and 33 degrees, on either side of the edge at 22.5.
            float t = 0.125f + 0.25f * static_cast<float>(boundary) + side;
            for (; static_cast<float>(frames) * Frame < t - 1e-4f; ++frames) rt.Step(Frame);
            // Before boundary n the slice n is under the pointer, after it the next one. The ninth
            // boundary lies past a full turn, so the remainder brings the count back to slice 0
            // and then 1.
            int slice = (boundary + (side > 0 ? 1 : 0)) % 8;
            SCOPED_TRACE(testing::Message() << "after " << frames * Frame << " s");
            EXPECT_NEAR(WheelAngle(), std::fmod(180.0f * static_cast<float>(frames) * Frame, 360.0f), 0.05f);
            EXPECT_EQ(Wheel().Multiplier(), ShippedSlices[slice]) << "slice " << slice;
        }
    }
}

TEST_F(LevelEndTest, ClaimingStoresTheMoneyWithTheEarningsTimesTheMultiplierAndPlaysTheNextLevel) {
    Services::SetInt("Money", 100);
    Services::SetFloat("INCOME", 4);
    LoadAndStart();
    WinAndSeeTheWheel();
    // The plain 80 are paid at the win, before any choice is made. Claiming at 3 adds 240 on top
    // of that, which makes 420.
    ASSERT_EQ(CORE::DATA->Money(), 180);
    WaitForMultiplier(3);
    Tap(MiddleOf("WinScreen/ClaimButton"));
    EXPECT_EQ(Services::GetInt("Money", 0), 180 + 240);
    // The scene has not changed yet, so the other button can still be tapped and must no longer
    // count.
    Tap(MiddleOf("WinScreen/RefuseButton"));
    EXPECT_EQ(Services::GetInt("Money", 0), 180 + 240) << "the offer taken stays taken";
    EXPECT_FALSE(Wheel().Enabled()) << "the wheel stops";
    float stoppedAt = WheelAngle();
    rt.Step(Frame);
    EXPECT_EQ(WheelAngle(), stoppedAt);
    EXPECT_EQ(TextOf("WinScreen/ClaimButton/Label"), "Claim 3x") << "the offer taken stays on the screen";
    EXPECT_EQ(GameReport()["spinMultiplier"], 3);
    EXPECT_EQ(GameReport()["money"], 420);
    EXPECT_EQ(GameReport()["state"], "Win");
    // Long enough to cover the pause between the choice and the loading of the next level.
    Wait(1);
    ASSERT_TRUE(CORE::DATA && CORE::UI);
    EXPECT_EQ(CORE::DATA->GameState(), GameStates::PreGame) << "the game scene loaded again";
    EXPECT_EQ(CORE::DATA->Money(), 420);
    EXPECT_EQ(CORE::UI->levelText->GetText(), "Level 2");
    EXPECT_FALSE(Find("WinScreen").ActiveSelf());
}

TEST_F(LevelEndTest, DecliningStoresThePlainMoneyAndPlaysTheNextLevel) {
    Services::SetInt("Money", 100);
    Services::SetFloat("INCOME", 4);
    LoadAndStart();
    WinAndSeeTheWheel();
    // Waits for the largest multiplier so that an offer paid by mistake would show clearly, as 400
    // more than the 180 expected.
    WaitForMultiplier(5);
    Tap(MiddleOf("WinScreen/RefuseButton"));
    EXPECT_EQ(Services::GetInt("Money", 0), 180);
    EXPECT_TRUE(Wheel().Enabled()) << "the wheel turns on until the scene changes";
    Tap(MiddleOf("WinScreen/ClaimButton"));
    EXPECT_EQ(Services::GetInt("Money", 0), 180) << "the offer refused stays refused";
    // The report holds a JSON null here, not a 0 or a 1, when the offer was refused.
    EXPECT_EQ(GameReport()["spinMultiplier"], nullptr);
    Wait(1);
    ASSERT_TRUE(CORE::DATA);
    EXPECT_EQ(CORE::DATA->GameState(), GameStates::PreGame);
    EXPECT_EQ(CORE::DATA->Money(), 180);
    EXPECT_EQ(CORE::UI->levelText->GetText(), "Level 2");
}

TEST_F(LevelEndTest, ATapBesideTheButtonsOfTheWinScreenDoesNothing) {
    Services::SetInt("Money", 100);
    LoadAndStart();
    WinAndSeeTheWheel();
    // Kept to notice a reload: a newly loaded scene brings its own GameData, so an unchanged
    // pointer means that no button was taken.
    GameData* data = CORE::DATA.Get();
    Vector3 claim[4], refuse[4];
    Find("WinScreen/ClaimButton").GetComponent<RectTransform>()->GetWorldCorners(claim);
    Find("WinScreen/RefuseButton").GetComponent<RectTransform>()->GetWorldCorners(refuse);
    // Corner 0 is the lower left and corner 1 the upper left, with y growing upwards, so this lies
    // halfway between the claim button's bottom edge and the refuse button's top edge.
    const Vector2 betweenTheButtons{360, (claim[0].y + refuse[1].y) / 2};
    const Vector2 besideTheClaim{claim[0].x / 2, MiddleOf("WinScreen/ClaimButton").y};
    ASSERT_LT(refuse[1].y + 4, claim[0].y) << "a gap between the buttons";
    // The corners, the title, the earned money, the wheel and its pointer, the bonus, beside and between the buttons.
    for (Vector2 at : {Vector2{20, 20}, Vector2{700, 1260}, MiddleOf("WinScreen/Title"), MiddleOf("WinScreen/Earned"),
                       MiddleOf("WinScreen/Wheel"), MiddleOf("WinScreen/Pointer"), MiddleOf("WinScreen/Bonus"),
                       besideTheClaim, betweenTheButtons, Vector2{360, refuse[0].y / 2}}) {
        SCOPED_TRACE(testing::Message() << "tap at " << at.x << ", " << at.y);
        Tap(at);
        Wait(0.2f);
        EXPECT_EQ(CORE::DATA.Get(), data) << "the same scene";
        EXPECT_EQ(data->GameState(), GameStates::Win);
        EXPECT_FALSE(Wheel().Decided());
        // Without a stored INCOME the win pays 20, which is already in the 100 plus 20 before any
        // choice.
        EXPECT_EQ(Services::GetInt("Money", 0), 120);
    }
    // A choice leads to the next level within a second, so two seconds would bring out a tap that
    // took effect late.
    Wait(2);
    EXPECT_EQ(CORE::DATA.Get(), data) << "and no later either";
    EXPECT_TRUE(Wheel().Enabled());
}

TEST_F(LevelEndTest, ALossShowsItsOwnScreenAndRetryPlaysTheSameLevelAgain) {
    Services::SetInt("LastLevel", 1);
    Services::SetInt("Money", 70);
    LoadAndStart();
    DebugOptions::GameOver();
    rt.Step(Frame);
    EXPECT_TRUE(Find("LoseScreen").ActiveInHierarchy());
    EXPECT_FALSE(Find("WinScreen").ActiveSelf());
    EXPECT_EQ(TextOf("LoseScreen/Title"), "Level 2 failed");
    GameData* data = CORE::DATA.Get();
    Tap({360, 1100});
    Tap({40, 200});
    Wait(0.5f);
    EXPECT_EQ(CORE::DATA.Get(), data) << "a tap beside the button does nothing";
    Tap(MiddleOf("LoseScreen/RetryButton"));
    // Retry needs no long wait, unlike the win screen: the scene is loaded again by the end of
    // this step. The stored level and the money must both come through unchanged.
    rt.Step(Frame);
    ASSERT_TRUE(CORE::DATA && CORE::UI);
    EXPECT_NE(CORE::DATA.Get(), data) << "the game scene loaded again";
    EXPECT_EQ(CORE::DATA->GameState(), GameStates::PreGame);
    EXPECT_EQ(Services::GetInt("LastLevel", -1), 1);
    EXPECT_EQ(CORE::UI->levelText->GetText(), "Level 2");
    EXPECT_EQ(CORE::DATA->Money(), 70);
    EXPECT_FALSE(Find("LoseScreen").ActiveSelf());
}

// A slice whose name holds no number is named when the wheel is shown, and passing the pointer it leaves the offer.
TEST_F(LevelEndTest, ASliceWithoutANumberInItsNameIsRefusedNamingTheSlice) {
    // The template is edited on disk before the scene loads. Slice 0, the one under the pointer at
    // the start, loses its number in both its name and its label.
    UseContentCopy();
    fs::path file = copy / "Templates" / "LevelEnd" / "LevelEnd.json";
    nlohmann::json level = nlohmann::json::parse(std::ifstream(file));
    nlohmann::json* wheel = nullptr;
    for (auto& child : level["root"]["children"][0]["children"])
        if (child["name"] == "Wheel") wheel = &child;
    ASSERT_TRUE(wheel);
    (*wheel)["children"][0]["name"] = "Jackpot";
    (*wheel)["children"][0]["children"][0]["components"][1]["fields"]["text"] = "JACKPOT";
    // The temporary stream closes at the end of the statement, so the whole file is written before
    // the scene reads it.
    std::ofstream(file) << level.dump(2);
    // Capturing begins before the load, so the count of one also rules out any other error while
    // the level loads and plays.
    LogCapture log;
    LoadAndStart();
    WinAndSeeTheWheel();
    EXPECT_TRUE(log.Contains("the slice \"LevelEnd/WinScreen/Wheel/Jackpot\" has no multiplier in its name", LogLevel::Error));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // Three more steps make four in all, 12 degrees, which is still inside the renamed slice. With
    // no earlier slice to keep an offer from, the multiplier is 1.
    Wait(0.05f);
    EXPECT_EQ(Wheel().Multiplier(), 1) << "the slice under the pointer at the start gave nothing";
    EXPECT_EQ(TextOf("WinScreen/ClaimButton/Label"), "Claim 1x");
    // A full turn on, the renamed slice is under the pointer again: the offer is still the slice before it.
    Wait(2 - 0.05f - Frame);
    // The wheel has made 120 steps, 360 degrees, which may read as 359.99 or 0.01. Adding 180
    // moves both next to 180, where they can be compared.
    EXPECT_NEAR(std::fmod(WheelAngle() + 180, 360.0f), 180, 0.1f) << "a full turn";
    EXPECT_EQ(Wheel().Multiplier(), ShippedSlices[7]);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "named once";
}

TEST(SliceNameTest, TheFirstNumberInTheNameIsTheMultiplier) {
    struct Case {
        std::string name;
        std::optional<float> multiplier;
    };
    // Text before and after the number is ignored, a sign counts, and digits may start with the
    // point. The last two names sit on either side of the length limit: one character over it is
    // refused, exactly at it is read.
    const Case cases[] = {
        {"x2.5", 2.5f}, {"-1", -1.0f}, {"2x3", 2.0f}, {"x3", 3.0f}, {"1.5", 1.5f}, {"+4", 4.0f}, {"x.5", 0.5f},
        {"Jackpot", std::nullopt}, {"", std::nullopt}, {"x-", std::nullopt},
        {"x" + std::string(60, '9'), std::nullopt},                           // more than a float holds
        {std::string(Handle::MaxNameLength, 'a') + "2", std::nullopt},        // too long to be a slice's name
        {std::string(Handle::MaxNameLength - 1, 'a') + "2", 2.0f},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters so that the very long names do not flood a failure message.
        SCOPED_TRACE(c.name.substr(0, 20));
        EXPECT_EQ(Handle::MultiplierIn(c.name), c.multiplier);
    }
}

}  // namespace
