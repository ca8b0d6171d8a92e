/*
 * Plays finger and mouse drags through the input and frame loop and checks where the running
 * character ends up, then covers the card phase, an unknown movement mode, death and gliding.
 * SwipeTest builds on PlayerScene and fixes the screen size, because steering is measured as a
 * share of the screen's width. A drag needs a frame that sets the finger down, frames that move it
 * and one without it, so both swipe helpers submit whole gestures. Steering needs a running level,
 * so those tests call StartLevel or set the game state first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/player/Death.h"
#include "game/player/FloatWithJoystick.h"
#include "tests/player/PlayerScene.h"

namespace PlayerTests {
namespace {

class SwipeTest : public PlayerScene {
protected:
    void SetUp() override {
        // Comes before the scene is built, so the frame that PlayerScene::SetUp steps already runs
        // at this size.
        Screen::SetSize(720, 1280);  // the screen the steering was tuned on
        PlayerScene::SetUp();
    }
    void TearDown() override { Screen::SetSize(720, 1280); }
    // A finger that touches down at x0 and moves by dx over the next frame of dt.
    void Swipe(float x0, float dx, float dt = 1.0f / 60.0f) {
        FrameWithFingers({{0, {x0, 600}}});
        FrameWithFingers({{0, {x0 + dx, 600}}}, dt);
        // Lifting the finger ends the drag. Without this frame the next Swipe, which reuses finger
        // 0, would read its touch-down at x0 as a move back from x0 + dx.
        FrameWithFingers({});
    }
    // A finger that crosses `share` of the screen's width in `seconds`, one
    // frame every 1/fps seconds, on a screen `width` pixels wide.
    void SwipeAcross(float share, float seconds, int fps, int width) {
        Screen::SetSize(width, width * 16 / 9);
        // Rounded to whole frames: 0.2 s at 24 fps is 4.8, so 5 frames are played.
        int frames = static_cast<int>(std::lround(seconds * static_cast<float>(fps)));
        float x0 = 0.2f * static_cast<float>(width);
        FrameWithFingers({{0, {x0, 600}}});
        for (int i = 1; i <= frames; ++i) {
            // Worked out from the start each time instead of adding steps up, so the last frame
            // lands on x0 + share * width whatever the rounding of the frame count did.
            float x = x0 + share * static_cast<float>(width) * static_cast<float>(i) / static_cast<float>(frames);
            FrameWithFingers({{0, {x, 600}}}, 1.0f / static_cast<float>(fps));
        }
        FrameWithFingers({});
    }
};

TEST_F(SwipeTest, FingerMovesTheCharacterByItsShareOfTheScreenWidth) {
    StartLevel();
    // On the 720-pixel screen at 60 fps it is the tuned rule: pixels times 1/60.
    Swipe(300, 120);
    EXPECT_NEAR(CharacterX(), 120 * (1.0f / 60), 1e-4f) << "120 pixels in 1/60 s";
    // Positions carry over from swipe to swipe: 2 - 60 / 60 leaves 1, and the next two go to 2 and
    // back to 1.
    Swipe(300, -60);
    EXPECT_NEAR(CharacterX(), 1.0f, 1e-4f);
    // The frame time does not matter, only how far the finger went.
    Swipe(300, 60, 1.0f / 170);
    EXPECT_NEAR(CharacterX(), 2.0f, 1e-4f) << "a frame at 170 fps";
    Swipe(300, -60, 1.0f / 20);
    EXPECT_NEAR(CharacterX(), 1.0f, 1e-4f) << "a slow frame";
}

TEST_F(SwipeTest, TheSameSwipeSteersTheSameAtAnyFrameRateAndScreenWidth) {
    struct Case {
        int fps, width;
    };
    // An eighth of the screen's width in a fifth of a second: 90 pixels on the
    // tuned screen, where the old rule moved the runner 90 / 60 = 1.5 units.
    const Case cases[] = {{60, 720}, {30, 720}, {170, 720}, {60, 1080}, {144, 1440}, {24, 480}, {240, 2160}};
    StartLevel();
    for (Case c : cases) {
        // Each case starts from the same place, since the swipes would otherwise add up and run
        // into the clamp at 3.
        character->GetTransform().SetLocalPosition({-1, 0, 0});
        SwipeAcross(0.125f, 0.2f, c.fps, c.width);
        // The travel in pixels grows with the screen, the result does not: on 2160 pixels the
        // swipe covers 270, which is 90 on the 720-pixel screen, so -1 + 90 / 60 = 0.5.
        EXPECT_NEAR(CharacterX(), -1 + 1.5f, 1e-3f) << c.fps << " fps on " << c.width << " pixels";
    }
}

TEST_F(SwipeTest, SwipingStopsAtTheClamp) {
    StartLevel();
    struct Case {
        float dx, expected;
    };
    // The cases are a chain, each starting where the last ended. 600 pixels would be 10 units and
    // stops at 3, -2000 goes to the other end, and 90 from there gives -3 + 1.5. That last one
    // shows that overshoot is dropped, not stored up and paid back later.
    for (Case c : {Case{600, 3}, Case{100, 3}, Case{-2000, -3}, Case{-30, -3}, Case{90, -1.5f}}) {
        Swipe(360, c.dx);
        EXPECT_NEAR(CharacterX(), c.expected, 1e-4f) << c.dx;
    }
    EXPECT_FLOAT_EQ(character->GetTransform().LocalPosition().y, 0);
}

TEST_F(SwipeTest, TwoFingersEachSteerInTheSameFrame) {
    StartLevel();
    FrameWithFingers({{0, {100, 600}}, {1, {500, 600}}});
    FrameWithFingers({{0, {160, 600}}, {1, {530, 600}}});
    // The moves add up: 60 + 30 pixels is 90 / 60 = 1.5 units.
    EXPECT_NEAR(CharacterX(), 1.5f, 1e-4f);
}

TEST_F(SwipeTest, TheHeldMouseCountsAsAFinger) {
    StartLevel();
    // Submits the pointer with button bit 0 set or clear, and no touches, so steering here can
    // come from the mouse alone.
    auto frame = [&](float x, bool held) {
        InputFrame f;
        f.pointer = {x, 600};
        f.buttons = held ? 1 : 0;
        rt.Get<Input>()->Submit(f);
        rt.Step(1.0f / 60.0f);
    };
    frame(300, true);
    frame(360, true);
    frame(420, false);  // released: no more steering
    // Only the second frame steers, 60 pixels for 1 unit. The pointer moves another 60 in the
    // frame of the release, which would give 2 if it counted.
    EXPECT_NEAR(CharacterX(), 1.0f, 1e-4f);
}

TEST_F(SwipeTest, NoSteeringOutsideThePlayingStates) {
    for (auto state : {Main::GameStates::PreGame, Main::GameStates::Win, Main::GameStates::Fail}) {
        data->gameState = state;
        Swipe(300, 120);
        // The character is not put back between these states, so a move in one of them would also
        // show in the next.
        EXPECT_FLOAT_EQ(CharacterX(), 0) << static_cast<int>(state);
    }
    for (auto state : {Main::GameStates::Tutorial, Main::GameStates::OnGame}) {
        // Back to the middle, so the second state does not start from the first one's result.
        character->GetTransform().SetLocalPosition({0, 0, 0});
        data->gameState = state;
        Swipe(300, 60);
        EXPECT_NEAR(CharacterX(), 1.0f, 1e-4f) << static_cast<int>(state);
    }
}

TEST_F(SwipeTest, TransitionPhaseStopsSteeringUntilItEnds) {
    StartLevel();
    int started = 0, ended = 0, wrapped = 0;
    // The events are static and outlive the test, while the lambdas hold references to its local
    // counters. The handles are kept so that the listeners can be removed at the end.
    auto a = PlayerController::OnTransitionStarted.AddListener([&] { ++started; });
    auto b = PlayerController::OnTransitionEnded.AddListener([&] { ++ended; });
    auto c = PlayerController::TransitionWrapUp.AddListener([&] { ++wrapped; });
    GameObject& zone = Thing("Zone", "TransitionPhase", 0);
    auto& phase = zone.AddComponent<TransitionPhaseController>();
    Swipe(300, 60);
    StepInto(zone);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(player->canMove);
    EXPECT_EQ(phase.lastPlayerPosition, zone.GetTransform().Position());
    float x = CharacterX();
    Swipe(300, 60);
    EXPECT_FLOAT_EQ(CharacterX(), x) << "touch input is off during the card phase";
    // The platforms glide to their waiting place over several frames; 0.6 s is enough for them to
    // arrive. The zone lies at z = 20, hence 20 + 7.
    Wait(0.6f);
    EXPECT_NEAR(row->Position().z, 20 + 7, 1e-3f) << "the platforms wait 7 units ahead";
    EXPECT_NEAR(row->Position().x, 0, 1e-4f);
    for (auto* p : platforms) EXPECT_NEAR(p->LocalPosition().x, 0, 1e-4f);

    // Any speed other than the normal 2.5 would do; it makes the reset by FinishTransitionPhase
    // visible.
    move->speed = 9;
    player->FinishTransitionPhase();
    EXPECT_EQ(wrapped, 1);
    EXPECT_FLOAT_EQ(move->speed, 2.5f);
    // The phase ends in two steps: the wrap-up event and the speed reset come at once, the ended
    // event and steering only after a delay.
    EXPECT_EQ(ended, 0);
    Wait(0.6f);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(player->canMove);
    // Compared with the place reached now, because only the extra unit from 60 pixels matters
    // here.
    float back = CharacterX();
    Swipe(300, 60);
    EXPECT_NEAR(CharacterX(), back + 1, 1e-3f) << "steering is back";
    PlayerController::OnTransitionStarted.RemoveListener(a);
    PlayerController::OnTransitionEnded.RemoveListener(b);
    PlayerController::TransitionWrapUp.RemoveListener(c);
}

class UnknownModeTest : public SwipeTest {
protected:
    // Runs after the movement component exists but before the first frame, in which the movement
    // state is chosen. The value 3 matches no state.
    void BeforePlayer() override { move->moveType = static_cast<MoveTypes>(3); }
};

TEST_F(UnknownModeTest, NoStateButTheCharacterStillRuns) {
    EXPECT_EQ(move->CurrentStateName(), "Empty");
    StartLevel();
    Swipe(300, 120);
    EXPECT_FLOAT_EQ(CharacterX(), 0);
    // Steering and running are separate: with no state the swipe does nothing, yet its three
    // frames carry the character 3 * 2.5 / 60 = 0.125 forward.
    EXPECT_GT(character->GetTransform().Position().z, 0.05f);
}

TEST_F(PlayerScene, SwipeIsTheRunnerMode) { EXPECT_EQ(move->CurrentStateName(), "MoveWithSwipe"); }

TEST_F(PlayerScene, DeathWithoutRagdollOnlyFiresTheAnimatorTriggers) {
    auto& animator = character->AddComponent<Animator>();
    move->animator = &animator;
    // No frame is stepped in this test, so the animator has no chance to use up the triggers
    // before they are read.
    move->Die();
    EXPECT_EQ(move->CurrentStateName(), "Death");
    EXPECT_TRUE(animator.IsTriggerSet("Die"));
    EXPECT_FALSE(animator.IsTriggerSet("Recover"));
    move->RevertState();
    EXPECT_EQ(move->CurrentStateName(), "MoveWithSwipe");
    EXPECT_TRUE(animator.IsTriggerSet("Recover"));
}

TEST_F(PlayerScene, FloatingBelowTheDeadZoneWritesSpeedButStaysStill) {
    auto& animator = character->AddComponent<Animator>();
    move->animator = &animator;
    // Driven by hand, without stepping the runtime, so the position changes only through Glide.
    FloatWithJoystick glide(*move);
    glide.Glide(0.03f, 0.02f, 0.1f);
    // The length of the stick's deflection, about 0.036, reaches the animator even though it is
    // too small to move the character.
    EXPECT_NEAR(animator.GetFloat("Speed"), std::sqrt(0.03f * 0.03f + 0.02f * 0.02f), 1e-6f);
    EXPECT_EQ(character->GetTransform().Position(), Vector3(0, 0, 0));
    glide.Glide(1, 0, 0.1f);  // t = 0.5: forward becomes (0.5, 0, 0), normalised
    EXPECT_NEAR(character->GetTransform().Forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(character->GetTransform().Position().x, 0.1f * 2.5f, 1e-4f);
}

}  // namespace
}  // namespace PlayerTests
