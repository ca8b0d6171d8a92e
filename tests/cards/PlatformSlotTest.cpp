/*
 * Checks what the three card slots of the shipped rig hold and what they do to the bombs that hop
 * over them. Slots are filled in three ways: directly with SetCard, from stored purchase counts
 * when a rig is placed, or by taking over a card at the end of a transition phase. The stored
 * counts therefore have to be set before PlaceRig. The phase tests invoke the player's events
 * themselves and do not run a level up to the zone.
 */
#include <gtest/gtest.h>

#include "game/bombs/BombStackController.h"
#include "game/cards/PlatformController.h"
#include "game/core/Services.h"
#include "tests/cards/CardScene.h"

using namespace engine;
using namespace Tessarin;

namespace {

class PlatformSlotTest : public Testing::CardScene {
protected:
    // The level starts and the first bomb hops over the three platforms; it is returned as it is thrown.
    Ref<BombController> FirstBombThrown() {
        auto* stack = scene().FindObjectOfType<BombStackController>();
        // Held as a Ref because the bomb can be destroyed while frames run; the loop below tests
        // it before each look at IsLaunched.
        Ref<BombController> first = stack->currentBombs[0];
        levels->StartGame();
        // Stops in the frame of the throw, or gives up after 200 frames. The result can then be
        // empty or not yet launched, so callers have to check it.
        for (int i = 0; i < 200 && first && !first->IsLaunched; ++i) rt.Step(Frame);
        return first;
    }
};

TEST_F(PlatformSlotTest, ABombHoppingOverASlotCarriesItsCard) {
    struct Case {
        CardUpgradeType kind;
        int tier;
        float power;
        float damage, distanceGain, scale;
        bool guided, doubled;
    };
    // Damage 10 at bomb level 0; DISTANCE adds 2, 3, 4... by tier and SIZE scales 1.25, 1.5, 1.75...; tier 3 reads tier 2.
    const Case cases[] = {
        {CardUpgradeType::Empty, 0, 0, 10, 0, 1, false, false},
        {CardUpgradeType::POWER, 0, 5, 15, 0, 1, false, false},
        {CardUpgradeType::DISTANCE, 1, 0, 10, 3, 1, false, false},
        {CardUpgradeType::DISTANCE, 3, 0, 10, 4, 1, false, false},
        {CardUpgradeType::GUIDED, 0, 0, 10, 0, 1, true, false},
        {CardUpgradeType::DOUBLE, 0, 0, 20, 0, 1, false, true},
        {CardUpgradeType::SIZE, 2, 0, 10, 0, 1.75f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CardTypeName(c.kind) + " tier " + std::to_string(c.tier));
        auto& rig = PlaceRig();
        Slots().at(1)->SetCard(c.kind, c.tier, nullptr);
        // A POWER slot adds its own myPower and not a table entry: 10 + 5 = 15, where Stats[0]
        // would have given 12. The other kinds leave it unused, and DOUBLE turns 10 into 20.
        Slots().at(1)->myPower = c.power;
        Ref<BombController> bomb = FirstBombThrown();
        ASSERT_TRUE(bomb && bomb->IsLaunched);
        Run(0.3f);  // the size tween
        ASSERT_TRUE(bomb);
        EXPECT_FLOAT_EQ(bomb->Damage, c.damage);
        // The gain comes on top of the player's range. DISTANCE at tier 3 still gives 4, as tier 2
        // does, although the next entry in its table is 5.
        EXPECT_FLOAT_EQ(bomb->Distance, PlayerController::Instance->Range() + c.distanceGain);
        EXPECT_EQ(bomb->isGuided, c.guided);
        EXPECT_EQ(bomb->isDouble, c.doubled);
        EXPECT_NEAR(bomb->GetTransform().LocalScale().x, c.scale, 1e-4f);
        scene().Destroy(rig);
        scene().Destroy(bomb->GetGameObject());
        rt.Step(Frame);
    }
}

TEST_F(PlatformSlotTest, BoughtCardsAreRebuiltFromTheStoredCounts) {
    struct Case {
        int bought;
        int starCount0, starCount1;
        std::vector<CardUpgradeType> kinds;
        std::vector<int> tiers;
    };
    const auto D = CardUpgradeType::DISTANCE, E = CardUpgradeType::Empty;
    // The bought count fills slots from slot 0 on with DISTANCE cards, three at most, and the
    // tiers come from the star counts alone. A count of 2 gives cards in slots 0 and 1; a count of
    // 5 with one star each on slots 0 and 1 gives three cards at tiers 1, 1 and 0.
    const Case cases[] = {
        {0, 0, 0, {E, E, E}, {0, 0, 0}},
        {2, 0, 0, {D, D, E}, {0, 0, 0}},
        {5, 1, 1, {D, D, D}, {1, 1, 0}},
        {-4, 0, 0, {E, E, E}, {0, 0, 0}},  // a broken stored count buys nothing
        {5, 99, -3, {D, D, D}, {3, 0, 0}},  // stored stars stay within the card's three
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bought);
        // All four keys are written in each case, or a count from the case before would carry
        // over.
        Main::Services::SetInt("PlatformUpgradeNo", c.bought);
        Main::Services::SetInt("StarCount0", c.starCount0);
        Main::Services::SetInt("StarCount1", c.starCount1);
        Main::Services::SetInt("StarCount2", 0);
        auto& rig = PlaceRig();
        auto slots = Slots();
        ASSERT_EQ(slots.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(slots[i]->myType, c.kinds[i]) << "slot " << i;
            EXPECT_EQ(slots[i]->tierNo, c.tiers[i]) << "slot " << i;
            auto* card = slots[i]->GetGameObject().GetComponentInChildren<PickableCard>(true);
            // The kind alone is not enough: a filled slot must have a card object under it, and an
            // empty one must have none.
            EXPECT_EQ(card != nullptr, c.kinds[i] == D) << "slot " << i;
            if (card) {
                EXPECT_FALSE(card->Enabled()) << "a restored card runs no code of its own";
                EXPECT_FALSE(CollidersOn(card->GetGameObject()));
                EXPECT_EQ(card->typeText->Text(), "DISTANCE");
            }
        }
        scene().Destroy(rig);
        rt.Step(Frame);
    }
}

TEST_F(PlatformSlotTest, PurchasesMakeCardsThenStarThemInTurn) {
    Main::Services::SetInt("PlatformUpgradeNo", 0);
    for (int i = 0; i < 3; ++i) Main::Services::SetInt("StarCount" + std::to_string(i), 0);
    PlaceRig();
    auto* row = scene().FindObjectOfType<PlatformController>();
    // With the count at 0, the first three purchases each make a card, one per slot. The run after
    // them gives the cards time to drop.
    for (int i = 0; i < 3; ++i) row->UpgradeCardSlot();
    Run(0.3f);
    auto slots = Slots();
    for (auto* s : slots) EXPECT_EQ(s->myType, CardUpgradeType::DISTANCE);
    EXPECT_NEAR(slots[2]->GetGameObject().GetComponentInChildren<PickableCard>()->GetTransform().LocalPosition().y, 0.05f, 1e-4f)
        << "dropped onto the slot";
    row->UpgradeCardSlot();  // at count 3: a star for slot 0
    EXPECT_EQ(Main::Services::GetInt("StarCount0", -1), 1);
    // This count goes up for stars as well as for cards: three cards and one star make 4.
    EXPECT_EQ(Main::Services::GetInt("PlatformUpgradeNo", -1), 4);
    EXPECT_EQ(slots[0]->tierNo, 0) << "the slot learns the star at the next level";
    // At count 4 the star goes to the next slot in turn, slot 1.
    row->UpgradeCardSlot();
    EXPECT_EQ(Main::Services::GetInt("StarCount1", -1), 1);
}

TEST_F(PlatformSlotTest, ABoughtCardWithAStarAddsItsTierToEveryBomb) {
    Main::Services::SetInt("PlatformUpgradeNo", 4);  // three cards, one star on slot 0's
    Main::Services::SetInt("StarCount0", 1);
    Main::Services::SetInt("StarCount1", 0);
    Main::Services::SetInt("StarCount2", 0);
    PlaceRig();
    Ref<BombController> bomb = FirstBombThrown();
    ASSERT_TRUE(bomb);
    // Tier 1 on slot 0 (+3) and tier 0 on slots 1 and 2 (+2 each).
    EXPECT_FLOAT_EQ(bomb->Distance, PlayerController::Instance->Range() + 3 + 2 + 2);
}

TEST_F(PlatformSlotTest, DraggingTheSlotsOwnCardOffEmptiesItAnotherKindPassingChangesNothing) {
    Main::Services::SetInt("PlatformUpgradeNo", 1);
    Main::Services::SetInt("StarCount0", 0);
    PlaceRig();
    // The phase needs a zone before the start event, because the slot's card adds itself to the
    // list of the zone in Instance.
    PlaceZone(40);
    CardController& slot = *Slots().at(0);
    auto* own = slot.GetGameObject().GetComponentInChildren<PickableCard>(true);
    ASSERT_TRUE(own);
    PlayerController::OnTransitionStarted.Invoke();
    ASSERT_EQ(TransitionPhaseController::Instance->cards.size(), 1u) << "the slot's card joins the phase";
    EXPECT_TRUE(CollidersOn(own->GetGameObject()));

    auto& passing = PlaceCard("POWER", 100);
    passing.canCheck = false;  // one laid out for the phase: the runner never collects it, so its collider stays on
    PickableCard::SetCollidersEnabled(passing.GetGameObject(), true);
    // Putting the card on the slot and then moving it away, with a short run after each, lets
    // physics see it enter and leave. Its kind is not the slot's, so its leaving must not empty
    // the slot.
    passing.GetTransform().SetPosition(slot.GetTransform().Position());
    Run(0.1f);
    passing.GetTransform().SetPosition({5, 0, 100});
    Run(0.1f);
    ASSERT_TRUE(CollidersOn(passing.GetGameObject())) << "the passing card left the slot with its collider on";
    EXPECT_EQ(slot.myType, CardUpgradeType::DISTANCE) << "a POWER card passed over";

    // The slot's own card is its child, so it is detached first and then moved away as a drag
    // would do. Now the kind matches, and leaving clears both the kind and the tier.
    own->GetTransform().SetParent(nullptr, true);
    own->GetTransform().SetPosition({-5, 0, 100});
    Run(0.1f);
    EXPECT_EQ(slot.myType, CardUpgradeType::Empty);
    EXPECT_EQ(slot.tierNo, 0);
}

TEST_F(PlatformSlotTest, AtWrapUpEachSlotTakesOverTheCardLyingOnIt) {
    Main::Services::SetInt("PlatformUpgradeNo", 0);
    PlaceRig();
    auto& zone = PlaceZone(40);
    auto slots = Slots();
    // Holds a kind with no card object on it, to show that wrap-up does not clear a slot where it
    // finds no card.
    slots[2]->SetCard(CardUpgradeType::GUIDED, 0, nullptr);
    auto& card = PlaceCard("POWER", 100, R"({"FillRate": 0.5})");
    rt.Step(Frame);
    HitCard(card, 1);  // half a star
    // As if collected and laid out for the phase: no longer checking the runner, its collider on again.
    card.canCheck = false;
    card.currentCardPower = 2;
    zone.cards.emplace_back(card);
    card.GetTransform().SetPosition(slots[1]->GetTransform().Position() + Vector3{-0.05f, 0.55f, 0});
    // Set by hand, since one hit of 0.5 completes no star. The slot takes this number as its tier
    // and currentCardPower as its myPower.
    card.currentStar = 1;
    rt.Step(Frame);
    PlayerController::TransitionWrapUp.Invoke();
    EXPECT_EQ(slots[1]->myType, CardUpgradeType::POWER);
    EXPECT_EQ(slots[1]->tierNo, 1);
    EXPECT_FLOAT_EQ(slots[1]->myPower, 2);
    EXPECT_TRUE(card.GetTransform().IsChildOf(slots[1]->GetTransform())) << "the slot keeps the card";
    EXPECT_TRUE(zone.cards.empty()) << "it is no left-over card of the phase";
    EXPECT_EQ(slots[0]->myType, CardUpgradeType::Empty) << "nothing lay on slot 0";
    EXPECT_EQ(slots[2]->myType, CardUpgradeType::GUIDED) << "a slot with no card keeps what it held";
    // The GUIDED slot kept its kind but took over no card, so it does not count as a placement.
    EXPECT_EQ(Main::RunTally::cardsPlaced.Value(), 1);
}

}  // namespace
