#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/InputFrame.h"
#include "engine/run/FrameInput.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/cards/ApplyCardsButton.h"
#include "game/cards/CardController.h"
#include "game/cards/Draggable.h"
#include "game/cards/PickableCard.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/cards/TutorialManager.h"
#include "game/cards/TutorialSM.h"
#include "game/core/CORE.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/settings/TempDataFolder.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

constexpr int W = 360, H = 640;

// The shipped game scene on a short level (one POWER card before the zone at z 30), on a 360×640 phone, played
// with a finger through the input module.
class TutorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        // Drops assets kept from an earlier test, so that loads after this read the copy's files.
        Assets::UnloadAll();
        Screen::SetSize(W, H);
        Main::RunTally::Reset();
        // The entries follow the runner's path: card at z 13, zone at 30, finish at 62, so the
        // phase comes with a card in hand and before the level can end.
        level = std::make_unique<GameTest::LevelCopy>(
            "content-tutorial",
            std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                     LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                     LayoutEntry("Templates/Cards/POWER", 0, 1.3f, 13, "{\"FillRate\": 0}"),
                                     LayoutEntry("Templates/Cards/TransitionZone", 0, 0, 30),
                                     LayoutEntry("Templates/Finish/FinishZone", 0, 0, 62)});
        InstallSubsystems(rt);
        RegisterGame(rt);
    }
    void TearDown() override {
        Assets::UnloadAll();
        level.reset();
        Main::CORE::Clear();
    }

    void Frame(InputFrame in = {}) {
        FrameInput f;
        f.input = std::move(in);
        StepWithInput(rt, f);
    }
    void Frames(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just below a whole number does not
        // lose one: 0.3 seconds gives 18 frames, 1.2 gives 72.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) Frame();
    }
    // changed is true just on the frames where the finger lands or lifts, and down tells which.
    // While down the frame also carries touch 0; the lifting frame has the change entry but no
    // touch.
    static InputFrame Finger(Vector2 at, bool down, bool changed) {
        InputFrame in;
        in.pointer = at;
        in.buttons = down ? 1 : 0;
        if (changed) in.changes = {{PressChange::Source::Button, MouseButton::Left, down, at}};
        if (down) in.touches = {{0, at}};
        return in;
    }
    // The game scene (re)loaded, started with a tap and run into its transition phase.
    void LoadAndRunIntoThePhase() {
        rt.LoadSceneNow(1);
        // Lets the freshly loaded scene run a few frames before the tap arrives.
        for (int i = 0; i < 5; ++i) Frame();
        Vector2 tap{W * 0.5f, H * 0.3f};
        // The tap lands at (180, 192) and takes two frames, one down and one up.
        Frame(Finger(tap, true, true));
        Frame(Finger(tap, false, true));
        // At most 1800 frames, 30 seconds. Zone() is asked afresh and tested for null on each pass
        // instead of being held in a variable.
        for (int i = 0; i < 60 * 30 && !(Zone() && Zone()->IsRunning()); ++i) Frame();
        ASSERT_TRUE(Zone() && Zone()->IsRunning()) << "the runner reached the zone";
    }
    // A finger put on `from`, slid to `to` in half a second, held, lifted.
    void Drag(Vector2 from, Vector2 to) {
        // The finger first rests on the start point for one frame, so the press hits the card
        // before any movement. With slide, hold, lift and the wait after it, a drag takes 60
        // frames.
        Frame(Finger(from, true, true));
        for (int i = 1; i <= 30; ++i) Frame(Finger(from + (to - from) * (static_cast<float>(i) / 30), true, false));
        for (int i = 0; i < 10; ++i) Frame(Finger(to, true, false));
        Frame(Finger(to, false, true));
        Frames(0.3f);
    }

    // A tap on the HUD's APPLY button once its area has come up.
    void TapApply() {
        ApplyCardsButton* apply = nullptr;
        for (int i = 0; i < 120 && !(apply && apply->GetGameObject().ActiveInHierarchy()); ++i) {
            apply = rt.ActiveScene().FindObjectOfType<ApplyCardsButton>(true);
            Frame();
        }
        ASSERT_TRUE(apply && apply->GetGameObject().ActiveInHierarchy()) << "the APPLY button came up";
        Vector3 c[4];
        apply->GetComponent<RectTransform>()->GetWorldCorners(c);
        Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        Frame(Finger(at, true, true));
        Frame(Finger(at, false, true));
    }

    // Reads Instance on each call, so it follows a reload. References to cards taken from the zone
    // do not, and must be fetched again.
    static TransitionPhaseController* Zone() { return TransitionPhaseController::Instance.Get(); }
    static TutorialManager& Teacher() { return *TutorialManager::Instance; }
    static Vector2 OnScreen(const Vector3& world) {
        Vector3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The pointer's position is already in screen pixels, so unlike world points it is compared
    // with OnScreen results without projection.
    static Vector2 FingerAt() {
        Vector3 p = Teacher().finger->Position();
        return {p.x, p.y};
    }
    static Vector3 FrontSlotTop() {
        auto* slot = PlayerController::Instance->platforms[0]->GetGameObject().GetComponentInChildren<CardController>();
        return slot->GetTransform().Position() + Vector3{-0.05f, 0.55f, 0};
    }

    // First: the settings and analytics of the test go to a folder of its own.
    TempDataFolder dataFolder;
    std::unique_ptr<GameTest::LevelCopy> level;
    // Declared last and so destroyed first, while the data folder still exists.
    Runtime rt;
};

TEST_F(TutorialTest, TheFirstPhaseShowsThePointerUntilTheFirstDropAndTheNextShowsNone) {
    LoadAndRunIntoThePhase();
    ASSERT_TRUE(TutorialManager::Instance);
    auto* machine = rt.ActiveScene().FindObjectOfType<TutorialSM>();
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->CurrentStateName(), "Walk") << "the run tutorial began with the level";
    EXPECT_FALSE(Teacher().IsPointing()) << "the pointer comes a second into the phase";
    ASSERT_EQ(Zone()->cards.size(), 1u);
    PickableCard& card = *Zone()->cards[0];
    EXPECT_FALSE(Zone()->cardSlots[0]->GetGameObject().ActiveInHierarchy()) << "the holding slots hide";

    // Allows up to 90 frames, half a second more than the delay of one second.
    for (int i = 0; i < 90 && !Teacher().IsPointing(); ++i) Frame();
    ASSERT_TRUE(Teacher().IsPointing());
    Vector2 from = OnScreen(Zone()->cardSlots[0]->Position());
    Vector2 to = OnScreen(PlayerController::Instance->platforms[0]->Position());
    EXPECT_LT(glm::length(FingerAt() - from), 6) << "it starts over the first holding slot";
    // Two rounds: it reaches the first platform, starts again from the holding slot, and reaches it again.
    int arrivals = 0, returns = 0;
    bool atPlatform = false;
    // Watches 185 frames. An arrival is counted just on the frame the pointer comes within 6
    // pixels, so resting there counts once. A return needs the platform on one frame and the
    // holding slot on the very next, so a pointer gliding back would give 0. Far, near, near,
    // start, near makes two arrivals and one return.
    for (int i = 0; i < 2 * 90 + 5; ++i) {
        Frame();
        bool near = glm::length(FingerAt() - to) < 6;
        if (near && !atPlatform) ++arrivals;
        if (atPlatform && glm::length(FingerAt() - from) < 6) ++returns;
        atPlatform = near;
    }
    EXPECT_EQ(arrivals, 2);
    EXPECT_GE(returns, 1) << "each round starts again at the holding slot";

    Drag(OnScreen(card.GetTransform().Position()), OnScreen(FrontSlotTop()));
    EXPECT_LT(glm::length(card.GetTransform().Position() - FrontSlotTop()), 1e-3f) << "dropped onto the first platform";
    EXPECT_EQ(Main::Services::GetInt("IsTutorialFinished", 0), 1) << "stored";
    EXPECT_FALSE(Teacher().IsPointing()) << "the first drop ends the tutorial";
    EXPECT_TRUE(Zone()->cardSlots[0]->GetGameObject().ActiveInHierarchy()) << "the holding slots are back";

    // The level again, from the start: its phase teaches nothing.
    Main::Services::SetInt("TutorialFinished", 1);
    LoadAndRunIntoThePhase();
    // Longer than the pointer's delay, so one that was still due would have appeared by now.
    Frames(1.5f);
    EXPECT_FALSE(Teacher().IsPointing());
    EXPECT_TRUE(Zone()->cardSlots[0]->GetGameObject().ActiveInHierarchy());
    ASSERT_EQ(Zone()->cards.size(), 1u);
    EXPECT_TRUE(Zone()->cards[0]->GetGameObject().GetComponent<Draggable>()->Enabled());
    EXPECT_EQ(rt.ActiveScene().FindObjectOfType<TutorialSM>()->StateName(), std::nullopt)
        << "with the run tutorial marked done, no level start puts it into Walk";
}


TEST_F(TutorialTest, TheSwapTutorialShowsThePointerUntilTheFirstSwap) {
    // Marks the first tutorial done, so that the swap tutorial is the one that runs.
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 1);  // a bought DISTANCE card lies on the first platform
    LoadAndRunIntoThePhase();
    ASSERT_EQ(Zone()->cards.size(), 2u) << "the collected card, then the platform's";
    PickableCard& collected = *Zone()->cards[0];
    PickableCard& bought = *Zone()->cards[1];
    Frames(1.2f);
    ASSERT_TRUE(Teacher().IsPointing());

    // The bought card occupies the target, so this drop is a swap and not a plain placement.
    Drag(OnScreen(collected.GetTransform().Position()), OnScreen(FrontSlotTop()));
    EXPECT_EQ(Main::Services::GetInt("IsSwitchTutorialFinished", 0), 1) << "the first swap is stored";
    EXPECT_FALSE(Teacher().IsPointing()) << "and ends the swap tutorial";
    // Checks just that the card is clear of the slot, not where it went.
    EXPECT_GT(glm::length(bought.GetTransform().Position() - FrontSlotTop()), 0.5f) << "the bought card made way";
}

// The player closes a tutorial's phase without doing what it teaches: in the first, no card is dragged; in the
// swap one, the card goes onto an empty platform instead of onto the bought card. The pointer goes with the phase
// instead of hanging over the runner, and the tutorial, still unfinished, comes again in the next phase.
TEST_F(TutorialTest, APhaseClosedBeforeItsTutorialIsDoneTakesThePointerAlongAndTheTutorialComesAgain) {
    struct Case {
        const char* story;
        int bought;
        const char* key;
    };
    for (const Case& c : {Case{"the first tutorial, no drag", 0, "IsTutorialFinished"},
                          Case{"the swap tutorial, a drop onto an empty platform", 1, "IsSwitchTutorialFinished"}}) {
        SCOPED_TRACE(c.story);
        GameTest::ResetServices();
        Main::Services::SetInt("IsTutorialFinished", c.bought > 0 ? 1 : 0);
        Main::Services::SetInt("PlatformUpgradeNo", c.bought);
        LoadAndRunIntoThePhase();
        Frames(1.2f);
        ASSERT_TRUE(Teacher().IsPointing());
        if (c.bought > 0) {
            PickableCard& collected = *Zone()->cards[0];
            auto* second = PlayerController::Instance->platforms[1]->GetGameObject().GetComponentInChildren<CardController>();
            Vector3 top = second->GetTransform().Position() + Vector3{-0.05f, 0.55f, 0};
            Drag(OnScreen(collected.GetTransform().Position()), OnScreen(top));
            ASSERT_LT(glm::length(collected.GetTransform().Position() - top), 1e-3f) << "on the empty second platform";
            EXPECT_TRUE(Teacher().IsPointing()) << "no swap yet";
        }
        TapApply();
        Frames(0.1f);
        EXPECT_FALSE(Teacher().IsPointing()) << "the pointer went with the phase";
        Frames(1.5f);
        EXPECT_FALSE(Zone()->IsRunning()) << "running again";
        EXPECT_FALSE(Teacher().IsPointing()) << "and stays away while the runner runs";
        EXPECT_EQ(Main::Services::GetInt(c.key, 0), 0) << "the tutorial is still to be done";

        LoadAndRunIntoThePhase();
        Frames(1.2f);
        EXPECT_TRUE(Teacher().IsPointing()) << "the next phase teaches it again";
    }
}

// The rig keeps the runner behind its platform row; the phase stops it and sends the row ahead. When the player
// taps APPLY, the runner comes back to its place behind the row, not onto the front platform and the bombs.
TEST_F(TutorialTest, AfterThePhaseTheRunnerRunsWhereItRanBeforeIt) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    rt.LoadSceneNow(1);
    Frame();
    auto gap = [] {
        auto& player = *PlayerController::Instance;
        return player.GetTransform().Position().z - player.platformParent->Position().z;
    };
    const float before = gap();
    ASSERT_LT(before, -1) << "behind the row";
    LoadAndRunIntoThePhase();
    Frames(0.6f);
    EXPECT_LT(gap(), -5) << "the row went ahead for the phase";
    TapApply();
    Frames(0.6f);
    EXPECT_FALSE(Zone()->IsRunning()) << "running again";
    EXPECT_NEAR(gap(), before, 1e-3f);
    Frames(2);
    EXPECT_NEAR(gap(), before, 1e-3f) << "and keeps that place";
}

}  // namespace
