/*
 * Plays a short level in the shipped game scene and checks what the player is shown: hit effects,
 * the level's title, the win screen and the swipe hint. The fixture writes the level and sets the
 * screen size, then a test calls Begin to start the game and TapToPlay to start the run. From
 * there frames of 1/60 s are stepped until an event occurs or a known time has passed. Results are
 * read from the live scene through the game's static managers, so the helpers need a started game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelTitle.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "game/player/PlayerController.h"
#include "tests/game/LevelCopyTest.h"
#include "tests/input/QuickTap.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;
using Tools::Player::PlayerController;

namespace {

constexpr float Frame = 1.0f / 60;

// The shipped drum obstacle with its hazard at z, its root 6 units past it as the levels place it (the root sinks
// once the runner is a unit past the hazard).
std::string DrumAt(float z) {
    // The hazard is a child of the root, so its offset of -6 cancels the 6 added here: for z = 6
    // the root stands at 12 and the hazard at 6.
    std::string e = LayoutEntry("Templates/Runner/SpinningCylinder", 0, 0, z + 6);
    const std::string child = "\"z\": 0.000000}, \"LocalRotation\"";
    // Matching the text up to LocalRotation picks out a position whose z is zero. Should the
    // layout text change so that nothing matches, find gives npos and replace throws, rather than
    // leaving the drum in the wrong place.
    e.replace(e.find(child), child.size(), "\"z\": -6.000000}, \"LocalRotation\"");
    return e;
}

// The shipped game scene on a short level named "Test Run": a spinning drum in the runner's lane 6 units on, a crate
// at 14 and the finish zone at 40.
class FeedbackAndGuidesTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        Screen::SetSize(720, 1280);
        UseLevel("content-feedback",
                 std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                          LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                          DrumAt(6),
                                          LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 14, "{\"Health\": 1}"),
                                          LayoutEntry("Templates/Finish/FinishZone", 0, 0, 40)},
                 ", \"levelName\": \"Test Run\"");
    }
    // Stores the level counter before the game starts, so that the game comes up on that level: 0
    // shows as "Level 1", 1 as "Level 2". One frame is stepped before a test looks at the scene.
    Runtime& Begin(int storedLevel = 0) {
        Main::Services::SetInt("LastLevel", storedLevel);
        Runtime& game = StartGame();
        game.Step(Frame);
        return game;
    }
    void TapToPlay() { GameTest::QuickTap(*rt, {360, 640}); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) rt->Step(Frame);
    }
    // A finger that touches down and moves sideways by `dx` pixels over a frame, through the input module.
    void Swipe(float dx) {
        // Touch-down and movement go in separate frames, since a sideways move is the difference
        // between two positions of the same finger. With `dx` 0 the finger rests for the second
        // frame.
        for (float x : {300.0f, 300.0f + dx}) {
            InputFrame f;
            f.touches = {{0, {x, 900}}};
            rt->Get<Input>()->Submit(f);
            Step();
        }
        // A frame without touches lifts the finger, so the next swipe begins afresh.
        rt->Get<Input>()->Submit(InputFrame{});
        Step();
    }
    // The strongest flash over the runner's renderers, so 0 means that none of them is lit.
    static float RunnerFlash() {
        float most = 0;
        for (auto* r : PlayerController::Instance->GetGameObject().GetComponentsInChildren<MeshRenderer>())
            most = std::max(most, r->flash);
        return most;
    }
    static Camera& View() {
        Camera* cam = Camera::Main();
        // Throwing fails the running test with a message, where a null reference would bring down
        // the whole test program.
        if (!cam) throw std::runtime_error("no main camera");
        return *cam;
    }
    static ParticleSystem& Particles(const std::string& feedback) {
        auto* p = Main::CORE::FX->Get(feedback).GetGameObject().GetComponentInChildren<ParticleSystem>();
        if (!p) throw std::runtime_error(feedback + " has no particles");
        return *p;
    }
    // `path` below a root object, found whether or not it is shown.
    GameObject& Find(const std::string& root, const std::string& path) {
        GameObject* top = rt->ActiveScene().Find(root);
        Transform* t = top ? top->GetTransform().Find(path) : nullptr;
        if (!t) throw std::runtime_error("no " + root + "/" + path);
        return t->GetGameObject();
    }
};

TEST_F(FeedbackAndGuidesTest, RunningIntoTheDrumFlashesTheRunnerShakesThePictureAndBothSettle) {
    Begin();
    TapToPlay();
    LogCapture log;
    int frames = 0;
    while (Main::RunTally::obstacleHits.Value() == 0 && frames++ < 6 * 60) Step();
    ASSERT_EQ(Main::RunTally::obstacleHits.Value(), 1) << "the runner ran into the drum";
    // Both places are noted on the frame of the hit, before the knock-back and the following
    // camera carry them further.
    Vector3 runner = PlayerController::Instance->GetTransform().Position();
    Vector3 cameraAt = View().GetTransform().Position();
    EXPECT_GT(RunnerFlash(), 0.6f) << "the runner lights up at once";
    EXPECT_TRUE(log.Contains("haptics", LogLevel::Verbose)) << "a pulse";
    ParticleSystem& debris = Particles("OnHitHard");
    EXPECT_TRUE(debris.IsAlive());
    Vector3 burst = debris.GetTransform().Position();
    // Height is left out: only the distance over the ground is compared.
    EXPECT_LT(glm::length(Vector3{burst.x, 0, burst.z} - Vector3{runner.x, 0, runner.z}), 0.5f)
        << "bursting where the runner was struck, a frame of its knock-back ago";
    // Three frames are 0.05 s, early enough for both the shake and the flash to be running.
    Step(3);
    EXPECT_GT(glm::length(View().viewShake), 0.01f) << "the picture shakes";
    EXPECT_GT(RunnerFlash(), 0.0f);
    // 33 frames after the hit are 0.55 s, well past the flash's 0.3 s. Both values are compared
    // exactly, so a small remainder would fail.
    Step(30);
    EXPECT_EQ(RunnerFlash(), 0.0f) << "the flash is over in 0.3 s";
    EXPECT_EQ(View().viewShake, Vector3(0, 0, 0)) << "and the shake settled";
    EXPECT_NE(View().GetTransform().Position(), cameraAt) << "while the camera kept following the runner";
}

TEST_F(FeedbackAndGuidesTest, ABombOnTheCrateShakesThePictureAndThrowsSparksAtIt) {
    Begin();
    TapToPlay();
    // Looked up before the run goes on, so that the loop can watch for the first frame on which
    // the sparks live.
    ParticleSystem& sparks = Particles("OnHit");
    int frames = 0;
    while (!sparks.IsAlive() && frames++ < 8 * 60) Step();
    ASSERT_TRUE(sparks.IsAlive()) << "a bomb struck";
    // The crate stands at 14 and the drum at 6, so a burst beyond 10 belongs to the crate.
    EXPECT_GT(sparks.GetTransform().Position().z, 10) << "at the crate, not at the runner";
    Step(2);
    EXPECT_GT(glm::length(View().viewShake), 0.005f);
    EXPECT_EQ(RunnerFlash(), 0.0f) << "a bomb's blast does not light the runner up";
}

TEST_F(FeedbackAndGuidesTest, TheTitleNamesTheLevelUntilTwoSecondsIntoTheRun) {
    Begin();
    Main::LevelTitle& title = *Main::CORE::UI->levelTitle;
    EXPECT_EQ(title.numberText->GetText(), "Level 1");
    EXPECT_EQ(title.nameText->GetText(), "Test Run");
    // A full second before the tap must not use up the title's time, which is counted from the
    // start of the run.
    Step(60);
    EXPECT_EQ(title.Shown(), 1.0f) << "all the while the level waits";
    TapToPlay();
    Step(110);
    EXPECT_EQ(title.Shown(), 1.0f) << "1.9 s into the run";
    // 125 frames after the tap are about 2.1 s, just inside the fade; the 30 that follow bring it
    // to 2.6 s, when the title is gone.
    Step(15);
    EXPECT_GT(title.Shown(), 0.0f);
    EXPECT_LT(title.Shown(), 1.0f) << "fading";
    Step(30);
    EXPECT_EQ(title.Shown(), 0.0f);
    // Being fully faded is not enough: the parts are switched off as well.
    for (Transform* part : title.GetTransform().Children()) EXPECT_FALSE(part->GetGameObject().ActiveSelf());
}

TEST_F(FeedbackAndGuidesTest, TheWinScreenNamesTheLevelUnderItsNumber) {
    Runtime& game = Begin();
    ASSERT_TRUE(PlayLevelToItsEnd(game, 90));
    Step(2);
    // Fetched only now, but the search also finds hidden objects, so the check that it is active
    // carries the meaning.
    GameObject& win = Find("LevelEnd", "WinScreen");
    ASSERT_TRUE(win.ActiveInHierarchy());
    EXPECT_EQ(win.GetTransform().Find("Title")->GetGameObject().GetComponent<Text>()->GetText(), "Level 1 complete");
    EXPECT_EQ(win.GetTransform().Find("Name")->GetGameObject().GetComponent<Text>()->GetText(), "Test Run");
}

TEST_F(FeedbackAndGuidesTest, TheSwipeHintShowsOnTheFirstLevelUntilTheFirstSteer) {
    Begin();
    GameObject& hint = Find("HUD", "SwipeHint");
    EXPECT_FALSE(hint.ActiveSelf()) << "not before the run";
    TapToPlay();
    // Half a second into the run, with no touch since the tap that started it.
    Step(30);
    ASSERT_TRUE(hint.ActiveSelf());
    auto* hand = hint.GetTransform().Find("Hand")->GetGameObject().GetComponent<RectTransform>();
    float from = hand->AnchoredPosition().x;
    Step(20);
    EXPECT_NE(hand->AnchoredPosition().x, from) << "the hand swings";
    Swipe(0);
    EXPECT_TRUE(hint.ActiveSelf()) << "a touch that does not move the runner is no steer";
    Swipe(60);
    EXPECT_NE(PlayerController::Instance->GetTransform().LocalPosition().x, 0.0f);
    EXPECT_FALSE(hint.ActiveSelf()) << "gone at the first steer";
    // Steering back and waiting a second shows that neither another swipe nor time brings the hint
    // back.
    Swipe(-60);
    Step(60);
    EXPECT_FALSE(hint.ActiveSelf()) << "and for the rest of the run";
}

TEST_F(FeedbackAndGuidesTest, TheSwipeHintNeverShowsOnTheSecondLevel) {
    Begin(1);
    GameObject& hint = Find("HUD", "SwipeHint");
    TapToPlay();
    // Checked on each of 120 frames, 2 s in all, so that a hint shown for a single frame is caught
    // too.
    for (int i = 0; i < 120; ++i) {
        Step();
        ASSERT_FALSE(hint.ActiveSelf()) << "frame " << i;
    }
    EXPECT_EQ(Main::CORE::UI->levelTitle->numberText->GetText(), "Level 2");
}

}  // namespace
