/*
 * Takes pickable cards through their life: bomb hits fill their stars and raise their level, a
 * runner coming near collects them, they travel to the transition zone's holding slots, and the
 * end of the phase retires them. A test places a card from its template, changes it with JSON
 * parameter text, and runs frames so that scripts and physics act on it. Loops over cases destroy
 * their card and step once more before the next one is placed. Stars can also be bought, which
 * writes a stored count for a slot.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "game/core/Services.h"
#include "tests/cards/CardScene.h"

using namespace engine;
using namespace Tessarin;

namespace {

class PickableCardTest : public Testing::CardScene {};

// How full one star is, from 0 for empty to 1 for full. Stars count from 0, and the index must lie
// within the card's row.
float Fill(const PickableCard& card, int star) { return card.starFills[static_cast<size_t>(star)]->FillAmount(); }

TEST_F(PickableCardTest, ShippedCardsShowTheirKind) {
    struct Case {
        const char* kind;
        const char* value;  // the template's own text for kinds without a value
        bool stars;
    };
    // The labels with a plus are Stats[0] from the tables the fixture fills in: 2 for POWER and
    // DISTANCE, 1.25 for SIZE, written without trailing zeros. GUIDED and DOUBLE have no such
    // value, so their text stays as the template has it.
    for (const Case& k : {Case{"POWER", "+2", true}, Case{"DISTANCE", "+2", true}, Case{"SIZE", "+1.25", true},
                          Case{"GUIDED", "", false}, Case{"DOUBLE", "x2", false}}) {
        SCOPED_TRACE(k.kind);
        auto& card = PlaceCard(k.kind, 40);
        rt.Step(Frame);
        EXPECT_EQ(card.typeText->Text(), k.kind);
        EXPECT_EQ(card.amountText->Text(), k.value);
        EXPECT_EQ(card.stars->ActiveSelf(), k.stars);
        EXPECT_EQ(card.noStar, !k.stars);
        EXPECT_EQ(card.typeImage->GetMaterial().mainTexture, "Pictures/Cards/" + std::string(k.kind) + ".png");
        auto kind = card.Data.UpgradeType;
        EXPECT_EQ(card.bgRenderer->SharedMaterials().at(1), data->CardBgMaterials.Shared(kind)) << "the kind's background";
        EXPECT_EQ(card.GetGameObject().Tag(), "InGameCard");
        EXPECT_EQ(card.GetGameObject().Layer(), Layers::NameToLayer("Card"));
        EXPECT_FLOAT_EQ(card.currentCardPower, 0) << "no value before it is collected";
    }
}

// The caption is what a player reads on a card lying in a slot, where the card is small: every kind's caption,
// the longest (DISTANCE) included, is drawn at the card's full caption size and still fits across the board.
TEST_F(PickableCardTest, EveryShippedCaptionKeepsItsFullSizeAcrossTheBoard) {
    for (const char* kind : {"POWER", "DISTANCE", "GUIDED", "DOUBLE", "SIZE"}) {
        SCOPED_TRACE(kind);
        auto& card = PlaceCard(kind, 40);
        rt.Step(Frame);
        const TextMesh& caption = *card.typeText;
        auto font = Font::Get(caption.font);
        ASSERT_TRUE(font);
        float fitted = caption.FittedSize(*font);
        EXPECT_FLOAT_EQ(fitted, caption.size) << "not shrunk to fit";
        // The line width is in the caption's own units, so its local scale brings it to the units
        // of the card, where Body's x scale gives the width of the board.
        float drawn = font->LineWidth(caption.Text(), fitted) * caption.GetTransform().LocalScale().x;
        Transform* body = card.GetTransform().Find("Body");
        ASSERT_TRUE(body);
        EXPECT_LE(drawn, body->LocalScale().x) << "on the board";
        scene().Destroy(card.GetGameObject());
        rt.Step(Frame);
    }
}

TEST_F(PickableCardTest, BombHitsFillTheStarsAndAFullRowRaisesTheLevel) {
    struct Case {
        const char* story;
        float fillRate;
        int hits;
        float star0, star1;
        int currentStar, level;
        const char* label;
    };
    // A hit here adds the fill rate to the current star, cut off at 1. Four times 0.3 is 1.2 and
    // twice 0.7 is 1.4, yet both leave star 0 at 1 and star 1 at 0. Three hits at a rate of 1 fill
    // the row of three, which empties the stars, takes currentStar back to 0 and moves the label
    // from Stats[0], 2, to Stats[1], 3.
    const Case cases[] = {
        {"three hits of 0.3", 0.3f, 3, 0.9f, 0, 0, 0, "+2"},
        {"the fourth fills the first star exactly", 0.3f, 4, 1, 0, 1, 0, "+2"},
        {"what a hit adds past a full star is lost", 0.7f, 2, 1, 0, 1, 0, "+2"},
        {"the last star of level 0 fills: the card shows Stats[1]", 1, 3, 0, 0, 0, 1, "+3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // to_string writes six decimals, so 0.3 goes in as 0.300000; the fills are compared with a
        // tolerance because the rates are summed as floats.
        auto& card = PlaceCard("POWER", 40, R"({"FillRate": )" + std::to_string(c.fillRate) + "}");
        rt.Step(Frame);
        for (int i = 0; i < c.hits; ++i) HitCard(card, 1);
        EXPECT_NEAR(Fill(card, 0), c.star0, 1e-5f);
        EXPECT_NEAR(Fill(card, 1), c.star1, 1e-5f);
        EXPECT_EQ(card.currentStar, c.currentStar);
        EXPECT_EQ(card.currentLevel, c.level);
        EXPECT_EQ(card.amountText->Text(), c.label);
        if (c.level > 0) {
            // Raising the level sets the power at once, though nobody has collected the card.
            EXPECT_FLOAT_EQ(card.currentCardPower, 3);
        }
        // The next case's card stands at the same spot, so this one has to be gone before more
        // bombs fly there.
        scene().Destroy(card.GetGameObject());
        rt.Step(Frame);
    }
    EXPECT_EQ(CountNamed("Bomb"), 0) << "every bomb exploded on the card";
}

TEST_F(PickableCardTest, GuidedAndDoubleCardsIgnoreHits) {
    for (const char* kind : {"GUIDED", "DOUBLE"}) {
        SCOPED_TRACE(kind);
        auto& card = PlaceCard(kind, 40, R"({"FillRate": 1})");
        rt.Step(Frame);
        // Four hits at a rate of 1 would fill a row of three and start on it again, so a card that
        // counted them would show it in both its star and its level. Exactly three would bring
        // currentStar back to 0 and hide it.
        for (int i = 0; i < 4; ++i) HitCard(card, 5);
        EXPECT_EQ(card.currentStar, 0);
        EXPECT_EQ(card.currentLevel, 0);
        EXPECT_FLOAT_EQ(Fill(card, 0), 0);
        EXPECT_FALSE(card.stars->ActiveSelf());
        EXPECT_EQ(card.amountText->Text(), std::string(kind) == "DOUBLE" ? "x2" : "") << "the template's label";
        EXPECT_EQ(CountNamed("Bomb"), 0) << "the bombs still exploded on it";
    }
}

TEST_F(PickableCardTest, CollectedWithinSevenUnitsNotAtSeven) {
    AddPlayer(10);
    struct Case {
        float ahead;
        bool collected;
    };
    // The runner is at z 10, so the cards stand at 17, 16.99 and 7. The limit itself is outside
    // the reach, and a card already behind the runner is still collected.
    for (const Case& c : {Case{7.0f, false}, Case{6.99f, true}, Case{-3.0f, true}}) {
        SCOPED_TRACE(c.ahead);
        auto& card = PlaceCard("POWER", 10 + c.ahead);
        Run(0.1f);
        // canCheck turns false once the card is collected, as it then stops looking for the
        // runner.
        EXPECT_EQ(!card.canCheck, c.collected);
        EXPECT_EQ(CollidersOn(card.GetGameObject()), !c.collected) << "bombs can no longer hit it";
        scene().Destroy(card.GetGameObject());
        rt.Step(Frame);
    }
}

TEST_F(PickableCardTest, CollectedCardTravelsToTheZoneAndWaitsInTheFirstHoldingSlot) {
    auto& player = AddPlayer(0);
    auto& zone = PlaceZone(30);
    // Both cards start within seven units of the runner at z 0, so both are collected. This one
    // has 30 - 6.8 = 23.2 units to the zone and the GUIDED one 23.5, which decides who arrives
    // first and so who gets holding slot 0.
    auto& card = PlaceCard("DISTANCE", 6.8f);
    Ref<PickableCard> guided = PlaceCard("GUIDED", 6.5f, "", 0.5f);
    Run(0.6f);
    Transform& t = card.GetTransform();
    EXPECT_NEAR(t.Position().x, -3.75f, 1e-3f) << "hopped to the track's left edge";
    EXPECT_NEAR(t.LocalScale().y, 0.45f, 1e-4f);
    EXPECT_FLOAT_EQ(card.currentCardPower, 2) << "Stats[0] of DISTANCE";
    EXPECT_EQ(card.amountText->Text(), "+2");
    EXPECT_FLOAT_EQ(guided->currentCardPower, 0) << "GUIDED has no value";
    EXPECT_TRUE(zone.cards.empty()) << "still on its way";
    Run(2.4f);  // 23.2 units at 10 a second, then the last steps
    ASSERT_EQ(zone.cards.size(), 2u);
    EXPECT_EQ(zone.cards[0].Get(), &card) << "the card nearer the zone arrived first";
    Run(1.0f);
    Vector3 slot = zone.cardSlots[0]->Position();
    EXPECT_LT(glm::length(t.Position() - slot), 1e-3f) << "in holding slot 0";
    EXPECT_LT(Degrees(t.Rotation(), EulerToQuaternion({90, 0, 0})), 0.1f) << "lying flat";
    EXPECT_LT(glm::length(guided->GetTransform().Position() - zone.cardSlots[1]->Position()), 1e-3f);
    EXPECT_EQ(zone.cardNo, 2);
    EXPECT_EQ(Main::RunTally::cardsCollected.Value(), 2);
    EXPECT_FLOAT_EQ(player.movementController->speed, PlayerController::NormalSpeed) << "not the last card";
}

TEST_F(PickableCardTest, TheLastCardSpeedsTheRunnerUpWhateverItsSpeed) {
    auto& player = AddPlayer(0);
    PlaceZone(40);
    // The speed must end at 5 although it starts at 10, so the last card does not add to what it
    // finds.
    player.movementController->speed = 10;  // on a speed pad
    PlaceCard("POWER", 5, R"({"IsLastCard": true})");
    Run(0.1f);
    EXPECT_FLOAT_EQ(player.movementController->speed, 5);
}

TEST_F(PickableCardTest, CardsRetireWhenThePhaseEnds) {
    auto& card = PlaceCard("POWER", 40);
    rt.Step(Frame);
    // No frame runs after the event, so the card has to switch itself and its colliders off inside
    // this call.
    PlayerController::OnTransitionEnded.Invoke();
    EXPECT_FALSE(card.Enabled());
    EXPECT_FALSE(CollidersOn(card.GetGameObject()));
}

TEST_F(PickableCardTest, BoughtStarsAreStoredPerSlotAndNeverPastTheLastStar) {
    auto& card = PlaceCard("DISTANCE", 40);
    rt.Step(Frame);
    Main::Services::SetInt("StarCount1", 0);
    // The argument is the slot number, not an amount: the call fills the card's next star and
    // stores the new count under the key for slot 1.
    card.AddStar(1);
    EXPECT_EQ(card.currentStar, 1);
    EXPECT_FLOAT_EQ(Fill(card, 0), 1);
    EXPECT_EQ(Main::Services::GetInt("StarCount1", -1), 1);
    card.AddStar(1);
    card.AddStar(1);
    EXPECT_EQ(Main::Services::GetInt("StarCount1", -1), 3);
    Main::Services::SetInt("StarCount1", 7);  // so a rewrite would show
    card.AddStar(1);
    // Bought stars stop at a full row with currentStar at 3, where filling the last star with a
    // bomb would take it back to 0.
    EXPECT_EQ(card.currentStar, 3) << "all stars were full";
    EXPECT_EQ(Main::Services::GetInt("StarCount1", -1), 7) << "the key is not rewritten";
}

TEST_F(PickableCardTest, ParametersRoundTripAndBadOnesAreRefused) {
    // The parameter text overrides the template's kind: 4 turns this POWER card into SIZE. The
    // copy below also starts as POWER, so its kind can come from nothing but the saved text.
    auto& card = PlaceCard("POWER", 40, R"({"UpgradeType": 4, "FillRate": 0.5, "IsLastCard": true})");
    EXPECT_EQ(card.Data.UpgradeType, CardUpgradeType::SIZE);
    auto& copy = PlaceCard("POWER", 41, card.SaveParameters());
    EXPECT_EQ(copy.Data.UpgradeType, CardUpgradeType::SIZE);
    EXPECT_FLOAT_EQ(copy.Data.FillRate, 0.5f);
    EXPECT_TRUE(copy.Data.IsLastCard);
    // The kinds here lie outside the accepted range, and 1e999 is well-formed JSON but too large
    // for a double. The same copy takes all of these texts in turn and must still be SIZE after
    // each, so a refused kind must not be written first.
    for (const char* bad : {R"({"UpgradeType": 6})", R"({"UpgradeType": -1})", R"({"FillRate": -0.5})",
                            R"({"FillRate": 1e999})"}) {
        SCOPED_TRACE(bad);
        EXPECT_ANY_THROW(copy.LoadParameters(bad));
        EXPECT_EQ(copy.Data.UpgradeType, CardUpgradeType::SIZE) << "nothing changed";
    }
}

}  // namespace
