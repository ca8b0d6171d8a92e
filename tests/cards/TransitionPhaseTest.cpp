#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "game/bombs/BombStackController.h"
#include "game/cards/Draggable.h"
#include "game/cards/SnapArea.h"
#include "game/core/Services.h"
#include "tests/cards/CardScene.h"

using namespace engine;
using namespace Tessarin;

namespace {

// A short run on the shipped rig into the shipped transition zone, with cards
// on the way, played with a pointer on a 720×1280 screen.
class TransitionPhaseTest : public Testing::CardScene {
protected:
    void SetUp() override {
        CardScene::SetUp();
        Screen::SetSize(720, 1280);
        input = &rt.AddSubsystem<Input>();
        // The event is static and the callback holds this fixture's address, so the id is kept for
        // TearDown. Left registered, the callback would outlive the fixture and write to a dead
        // counter.
        listener = PlayerController::OnTransitionStarted.AddListener([this] { ++phases; });
    }
    void TearDown() override {
        PlayerController::OnTransitionStarted.RemoveListener(listener);
        CardScene::TearDown();
    }

    // The rig, the zone at z 16 and cards of these kinds from z 6.5 on; the level runs until the phase has begun
    // and every collected card lies in its holding slot.
    // With `zoneFirst` the zone is made before the rig, so it hears that the phase began before the rig's slots do.
    void RunUpToThePhase(std::vector<std::string> kinds, bool zoneFirst = false) {
        if (zoneFirst) zone = &PlaceZone(16);
        roots.emplace_back(PlaceRig());
        if (!zoneFirst) zone = &PlaceZone(16);
        roots.emplace_back(zone->GetGameObject());
        float z = 6.5f;
        for (auto& kind : kinds) {
            placed.emplace_back(PlaceCard(kind, z, R"({"FillRate": 0})"));
            roots.emplace_back(placed.back()->GetGameObject());
            z += 0.6f;
        }
        levels->StartGame();
        for (int i = 0; i < 60 * 20 && phases == 0; ++i) Frame(pointer, false);
        ASSERT_EQ(phases, 1) << "the runner reached the zone";
    }
    void RunIntoThePhase(std::vector<std::string> kinds, bool zoneFirst = false) {
        RunUpToThePhase(std::move(kinds), zoneFirst);
        Run(1.2f);
    }

    // Presses on `card` and slides the pointer to the screen point of `to` over half a second, still holding it.
    void Hold(PickableCard& card, const Vector3& to) {
        Vector2 from = OnScreen(card.GetTransform().Position()), end = OnScreen(to);
        Frame(from, true);
        for (int i = 1; i <= 30; ++i) Frame(from + (end - from) * (static_cast<float>(i) / 30), true);
        for (int i = 0; i < 10; ++i) Frame(end, true);
    }
    void Frame(Vector2 at, bool held, float seconds = GameplayFixture::Frame) {
        pointer = at;
        InputFrame f;
        f.pointer = at;
        f.buttons = held ? 1 : 0;
        input->Submit(f);
        rt.Step(seconds);
    }
    Vector2 OnScreen(const Vector3& world) {
        Vector3 p = Camera::Main()->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Presses on `card`, slides the pointer to the screen point of `to` over half a second, holds, releases.
    void Drag(PickableCard& card, const Vector3& to) {
        Vector2 from = OnScreen(card.GetTransform().Position()), end = OnScreen(to);
        Frame(from, true);
        for (int i = 1; i <= 30; ++i) Frame(from + (end - from) * (static_cast<float>(i) / 30), true);
        for (int i = 0; i < 10; ++i) Frame(end, true);
        Frame(end, false);
        for (int i = 0; i < 20; ++i) Frame(end, false);  // a swapped card's slide
    }
    Vector3 SlotTop(int i) { return Slots().at(static_cast<size_t>(i))->GetTransform().Position() + Vector3{-0.05f, 0.55f, 0}; }
    Vector3 Holding(int i) { return zone->cardSlots.at(static_cast<size_t>(i))->Position(); }
    static bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-3f; }
    // The card lying on the front platform's slot.
    PickableCard& BoughtCard() { return *Slots()[0]->GetGameObject().GetComponentInChildren<PickableCard>(true); }
    // The box a card's board takes on the ground: its x and z extent.
    static Bounds Board(const PickableCard& card) { return card.bgRenderer->GetBounds(); }
    static bool OverlapOnGround(const Bounds& a, const Bounds& b) {
        Vector3 d = glm::abs(a.center - b.center), e = a.extents + b.extents;
        return d.x < e.x && d.z < e.z;
    }
    static bool Seen(const GameObject& go) {
        for (auto* r : go.GetComponentsInChildren<MeshRenderer>(true))
            if (!r->Enabled()) return false;
        return true;
    }
    static bool CanDrag(const PickableCard& card) {
        auto* d = card.GetGameObject().GetComponent<Draggable>();
        return d && d->Enabled() && CollidersOn(card.GetGameObject());
    }

    // Destroys the level's objects so the next case runs a fresh level on the same managers.
    void ClearLevel() {
        for (auto& r : roots)
            if (r) scene().Destroy(*r);
        // Bombs are not kept in roots, so they are looked up by type.
        for (auto* bomb : scene().FindObjectsOfType<BombController>(true)) scene().Destroy(bomb->GetGameObject());
        rt.Step(GameplayFixture::Frame);
        roots.clear();
        placed.clear();
        // With a leftover 1 the next RunIntoThePhase would skip its waiting loop and still pass
        // its check for 1, with the runner not yet at the zone.
        phases = 0;
        data->SetGameState(Main::GameStates::PreGame);
    }

    Input* input = nullptr;
    std::vector<Ref<GameObject>> roots;
    Vector2 pointer{0, 0};
    int phases = 0;
    uint64_t listener = 0;
    // Set anew by each RunIntoThePhase; after ClearLevel it must not be used until the next run.
    TransitionPhaseController* zone = nullptr;
    std::vector<Ref<PickableCard>> placed;
};

TEST_F(TransitionPhaseTest, CollectedCardsArePlacedSwappedAndTakenOverAndTheNextBombsCarryThem) {
    // With the first tutorial done and no upgrade bought, neither tutorial applies and both cards
    // can be moved.
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 0);
    RunIntoThePhase({"POWER", "SIZE"});
    PickableCard& power = *placed[0];
    PickableCard& size = *placed[1];
    ASSERT_EQ(zone->cards.size(), 2u);
    ASSERT_TRUE(Near(power.GetTransform().Position(), Holding(0)));
    ASSERT_TRUE(Near(size.GetTransform().Position(), Holding(1)));
    EXPECT_TRUE(zone->transitionCamera->GetComponent<VirtualCamera>()->IsLive()) << "the zone's camera took over";
    EXPECT_TRUE(CanDrag(power) && CanDrag(size));

    Drag(power, SlotTop(0));
    EXPECT_TRUE(Near(power.GetTransform().Position(), SlotTop(0))) << "placed on the empty platform slot";
    EXPECT_EQ(power.GetGameObject().Layer(), Layers::NameToLayer("Card")) << "back on the card layer";

    // The swap sends POWER to Holding(1), where SIZE was picked up, and not back to Holding(0),
    // where POWER itself came from.
    Drag(size, SlotTop(0));
    EXPECT_TRUE(Near(size.GetTransform().Position(), SlotTop(0))) << "took the POWER card's place";
    EXPECT_TRUE(Near(power.GetTransform().Position(), Holding(1))) << "the POWER card slid to where SIZE was picked up";
    EXPECT_EQ(Main::Services::GetInt("IsSwitchTutorialFinished", 0), 1) << "the first swap";

    // The release point lies 1.5 to the side of the slot, so the card has to fall back on an area
    // it crossed on the way.
    Drag(power, Holding(4) + Vector3{1.5f, 0, 0});
    EXPECT_TRUE(Near(power.GetTransform().Position(), Holding(4)))
        << "released over empty ground: onto the last drop area it passed, the holding slot across the platforms";

    PlayerController::Instance->FinishTransitionPhase();
    Run(0.6f);
    EXPECT_FALSE(zone->transitionCamera->ActiveSelf()) << "the zone's camera let go";
    EXPECT_TRUE(PlayerController::Instance->gameplayCamera->GetGameObject().GetComponent<VirtualCamera>()->IsLive())
        << "the gameplay camera is back";
    CardController& front = *Slots()[0];
    EXPECT_EQ(front.myType, CardUpgradeType::SIZE);
    // Both cards were dropped on this slot in turn, but just SIZE is still there when the phase
    // ends, and the expected tally is 1.
    EXPECT_EQ(Main::RunTally::cardsPlaced.Value(), 1);
    EXPECT_EQ(Main::RunTally::cardsCollected.Value(), 2);
    EXPECT_EQ(Main::RunTally::transitionPhases.Value(), 1);
    Run(1.0f);
    Vector3 aside = zone->GetTransform().Position() + Vector3{-3.5f, 0, 0};
    // The expected x is the world coordinate -3.5; the zone supplies y and z.
    EXPECT_TRUE(Near(power.GetTransform().Position(), {-3.5f, aside.y, aside.z})) << "the left-over card moved aside";

    auto* stack = scene().FindObjectOfType<BombStackController>();
    Ref<BombController> next = stack->currentBombs[0];
    // Waits at most 240 frames for the throw. The reference is tested each time because the bomb
    // may be gone by then, and again after the 0.3 seconds below.
    for (int i = 0; i < 60 * 4 && next && !next->IsLaunched; ++i) rt.Step(GameplayFixture::Frame);
    ASSERT_TRUE(next && next->IsLaunched) << "the stack threw again after the phase";
    Run(0.3f);
    ASSERT_TRUE(next);
    EXPECT_NEAR(next->GetTransform().LocalScale().x, 1.25f, 1e-4f) << "a SIZE bomb at tier 0";
}

TEST_F(TransitionPhaseTest, TheSlotACardWouldDropIntoLightsUpWhileItIsHeld) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    RunIntoThePhase({"POWER"});
    PickableCard& card = *placed[0];
    auto* slot = Slots()[0]->GetGameObject().GetComponent<SnapArea>();
    ASSERT_TRUE(slot && slot->highlight);
    Vector2 from = OnScreen(card.GetTransform().Position()), end = OnScreen(SlotTop(0));
    // Drag is written out here because the highlights have to be read between the hold and the
    // release.
    Frame(from, true);
    for (int i = 1; i <= 30; ++i) Frame(from + (end - from) * (static_cast<float>(i) / 30), true);
    for (int i = 0; i < 10; ++i) Frame(end, true);
    EXPECT_TRUE(slot->highlight->ActiveSelf()) << "held over the front slot";
    auto* home = zone->cardSlots[0]->GetGameObject().GetComponent<SnapArea>();
    EXPECT_FALSE(home->highlight->ActiveSelf()) << "only the slot it would drop into";
    // One frame is enough for both checks below: the dropped card is in place at once, without the
    // slide a swapped card makes.
    Frame(end, false);
    EXPECT_FALSE(slot->highlight->ActiveSelf()) << "dropped";
    EXPECT_TRUE(Near(card.GetTransform().Position(), SlotTop(0)));
}

TEST_F(TransitionPhaseTest, TheTutorialsRestrictWhichCardsCanBeDragged) {
    struct Case {
        const char* story;
        int tutorialDone, bought, switchDone;
        std::vector<bool> draggable;  // the collected cards, then the platform card if one was bought
        bool holdingShown;
    };
    const Case cases[] = {
        {"the very first phase: only the first card", 0, 0, 0, {true, false, false}, false},
        {"no upgrades bought: no tutorial", 1, 0, 0, {true, true, true}, true},
        {"the swap tutorial: the first card and the platform's", 1, 1, 0, {true, false, false, true}, false},
        {"both tutorials done", 1, 1, 1, {true, true, true, true}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // Every row writes these settings itself, because they outlast ClearLevel: the first row's
        // drop stores IsTutorialFinished as 1.
        Main::Services::SetInt("IsTutorialFinished", c.tutorialDone);
        Main::Services::SetInt("PlatformUpgradeNo", c.bought);
        Main::Services::SetInt("IsSwitchTutorialFinished", c.switchDone);
        Main::Services::SetInt("StarCount0", 0);
        RunIntoThePhase({"POWER", "DISTANCE", "SIZE"});
        // Three collected cards, plus the platform's card in the rows with an upgrade bought, so 3
        // or 4 entries. The size is checked first because the loop below indexes both lists.
        ASSERT_EQ(zone->cards.size(), c.draggable.size());
        for (size_t i = 0; i < c.draggable.size(); ++i) EXPECT_EQ(CanDrag(*zone->cards[i]), c.draggable[i]) << "card " << i;
        EXPECT_EQ(zone->cardSlots[0]->GetGameObject().ActiveInHierarchy(), c.holdingShown);
        if (c.tutorialDone == 0) {
            // The drop goes to the second platform slot, which shows that the tutorial does not
            // insist on the first one.
            Drag(*placed[0], SlotTop(1));
            EXPECT_EQ(Main::Services::GetInt("IsTutorialFinished", 0), 1);
            for (auto& card : zone->cards) EXPECT_TRUE(CanDrag(*card)) << "every card after the first drop";
            EXPECT_TRUE(zone->cardSlots[0]->GetGameObject().ActiveInHierarchy());
        }
        ClearLevel();
    }
}

// A held card over the front platform, where a bought card lies: the platform lights up around that card, and
// the card stays in sight inside the light.
TEST_F(TransitionPhaseTest, TheLightOfTheTargetSlotFramesTheCardLyingThere) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("IsSwitchTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 1);
    RunIntoThePhase({"POWER"});
    PickableCard& lying = BoughtCard();
    auto* slot = Slots()[0]->GetGameObject().GetComponent<SnapArea>();
    Hold(*placed[0], SlotTop(0));
    ASSERT_TRUE(slot->highlight->ActiveInHierarchy()) << "held over the front slot";
    auto lights = slot->highlight->GetComponentsInChildren<MeshRenderer>();
    ASSERT_FALSE(lights.empty());
    for (auto* light : lights)
        EXPECT_FALSE(OverlapOnGround(light->GetBounds(), Board(lying))) << light->GetGameObject().Name() << " covers the card";
    EXPECT_TRUE(Seen(lying.GetGameObject()));
    Frame(pointer, false);
}

// When the phase begins, the bombs already hopping across the platforms go on unseen, so they lie on no card's
// text, and show again as they are thrown; when it ends, the holding slots leave the road with it.
TEST_F(TransitionPhaseTest, HoppingBombsHideDuringThePhaseAndTheHoldingSlotsGoWithIt) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 1);
    Main::Services::SetInt("IsSwitchTutorialFinished", 1);
    RunUpToThePhase({"POWER"});
    std::vector<Ref<BombController>> hopping;
    for (auto& platform : PlayerController::Instance->platforms)
        for (auto* bomb : platform->GetGameObject().GetComponentsInChildren<BombController>(true)) hopping.emplace_back(*bomb);
    ASSERT_FALSE(hopping.empty()) << "a bomb was on its way across the platforms";
    for (auto& bomb : hopping) EXPECT_FALSE(bomb->Shown());
    for (auto& bomb : hopping) {
        for (auto* r : bomb->GetGameObject().GetComponentsInChildren<MeshRenderer>(true)) EXPECT_FALSE(r->Enabled());
        for (int i = 0; i < 120 && bomb && !bomb->IsLaunched; ++i) Frame(pointer, false);
        ASSERT_TRUE(bomb && bomb->IsLaunched);
        EXPECT_TRUE(Seen(bomb->GetGameObject())) << "thrown, it is seen again";
    }
    Run(1.0f);
    EXPECT_TRUE(zone->cardSlots[0]->GetGameObject().ActiveInHierarchy()) << "the holding slots during the phase";
    PlayerController::Instance->FinishTransitionPhase();
    Run(0.6f);
    for (auto& slot : zone->cardSlots) EXPECT_FALSE(slot->GetGameObject().ActiveInHierarchy()) << "not left on the road";
}

// A bought card swapped out into a holding slot is the size of the collected card it changed places with, and
// fits the slot.
TEST_F(TransitionPhaseTest, ABoughtCardSwappedIntoAHoldingSlotIsTheSizeOfACollectedOne) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("IsSwitchTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 1);
    RunIntoThePhase({"POWER"});
    PickableCard& bought = BoughtCard();
    PickableCard& collected = *placed[0];
    Drag(collected, SlotTop(0));
    ASSERT_TRUE(Near(bought.GetTransform().Position(), Holding(0))) << "swapped into the collected card's holding slot";
    Vector3 a = Board(bought).Size(), b = Board(collected).Size();
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
    auto* frame = zone->cardSlots[0]->GetGameObject().GetComponentInChildren<MeshRenderer>();
    ASSERT_TRUE(frame);
    Vector3 slot = frame->GetBounds().Size();
    EXPECT_LE(a.x, slot.x) << "no wider than the slot";
    EXPECT_LE(a.z, slot.z) << "no deeper than the slot";
}

// Whichever was made first, the zone or the rig, the card a platform already holds can be dragged in the phase.
TEST_F(TransitionPhaseTest, ABoughtCardCanBeDraggedWhicheverHearsThePhaseFirst) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("IsSwitchTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 1);
    for (bool zoneFirst : {false, true}) {
        SCOPED_TRACE(zoneFirst ? "zone made first" : "rig made first");
        RunIntoThePhase({"POWER"}, zoneFirst);
        PickableCard& bought = BoughtCard();
        EXPECT_TRUE(CanDrag(bought));
        Drag(bought, Holding(3));
        EXPECT_TRUE(Near(bought.GetTransform().Position(), Holding(3))) << "dragged off its platform";
        ClearLevel();
    }
}

TEST_F(TransitionPhaseTest, AtTenFramesASecondTheHeldCardKeepsUnderTheFinger) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    RunIntoThePhase({"POWER"});
    PickableCard& card = *placed[0];
    Vector2 from = OnScreen(card.GetTransform().Position()), end = OnScreen(SlotTop(0));
    Frame(from, true, 0.1f);
    for (int i = 1; i <= 5; ++i) {
        Vector2 finger = from + (end - from) * (static_cast<float>(i) / 5);
        Frame(finger, true, 0.1f);
        // A step of a whole gap per frame: any more and it passes the finger, any less and it trails behind.
        EXPECT_LT(glm::length(OnScreen(card.GetTransform().Position()) - finger), 1.0f) << "frame " << i;
    }
    Frame(end, false, 0.1f);
    EXPECT_TRUE(Near(card.GetTransform().Position(), SlotTop(0)));
}

TEST_F(TransitionPhaseTest, DroppedUnderACardLyingAboveTheAreaTheCardsSwap) {
    Main::Services::SetInt("IsTutorialFinished", 1);
    Main::Services::SetInt("PlatformUpgradeNo", 0);
    RunIntoThePhase({"POWER", "SIZE"});
    PickableCard& power = *placed[0];
    PickableCard& size = *placed[1];
    // Lifted over the last holding slot, out of reach of the ray down from just above the area.
    const Vector3 lifted = Holding(4) + Vector3{0, 2.5f, 0};
    size.GetTransform().SetPosition(lifted);
    rt.Step(GameplayFixture::Frame);
    Drag(power, Holding(4));
    EXPECT_TRUE(Near(power.GetTransform().Position(), lifted)) << "took the lifted card's place";
    EXPECT_TRUE(Near(size.GetTransform().Position(), Holding(0))) << "the lifted card slid to where POWER was picked up";
}

}  // namespace
