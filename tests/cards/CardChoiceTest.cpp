/*
 * Checks the choice of cards as plain calculation, with no scene or runtime. Tables of cases give
 * the cards on the platforms and those waiting, and compare the returned plan with the expected
 * one. A plan has one number per platform, front first: the index of a waiting card, or -1 to
 * leave that platform as it is. The last test compares the worth of two arrangements directly,
 * which is the reason behind the orders expected in the tables.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/autoplay/CardChoice.h"

using namespace Tessarin;

namespace {

using K = CardUpgradeType;
// The value stays 0 for kinds whose effect needs no number in these tests, such as DOUBLE and
// GUIDED.
CardOnOffer Card(K kind, float value = 0) { return {kind, value}; }

// Which card the built-in player puts on each platform, by the bombs that hop over them (base damage 10).
TEST(CardChoiceTest, TheCardsGoWhereTheyMakeTheBestBomb) {
    struct Case {
        const char* story;
        SlotCards slots;
        std::vector<CardOnOffer> waiting;
        // One flag per waiting card. An empty list means that all of them can be moved, as most
        // cases here assume.
        std::vector<bool> draggable;
        std::array<int, 3> expected;  // by platform: the waiting card's index, or -1
    };
    // Stands for a free platform.
    const std::optional<CardOnOffer> none;
    // The orders follow from the damage: with base 10, POWER 2 before DOUBLE gives (10 + 2) x 2 =
    // 24, the reverse 10 x 2 + 2 = 22. So {1, 0, -1} puts waiting card 1, the POWER card, in front
    // of card 0. Behind a DOUBLE card that is already placed, POWER still lifts 20 to 22 and is
    // worth playing.
    const Case cases[] = {
        {"one POWER card goes onto the front platform", {none, none, none}, {Card(K::POWER, 2)}, {}, {0, -1, -1}},
        {"a DOUBLE card goes behind the POWER card, so it doubles the added damage too",
         {none, none, none}, {Card(K::DOUBLE), Card(K::POWER, 2)}, {}, {1, 0, -1}},
        {"the third level's cards, arriving DOUBLE, POWER, GUIDED: GUIDED in front, POWER, and DOUBLE last",
         {none, none, none}, {Card(K::DOUBLE), Card(K::POWER, 2), Card(K::GUIDED)}, {}, {2, 1, 0}},
        {"a second GUIDED card adds nothing and stays in its holding slot",
         {none, none, none}, {Card(K::GUIDED), Card(K::GUIDED)}, {}, {0, -1, -1}},
        {"of two SIZE cards only the larger, since the last one passed decides the size",
         {none, none, none}, {Card(K::SIZE, 1.25f), Card(K::SIZE, 1.75f)}, {}, {1, -1, -1}},
        {"a bought DISTANCE card on the front platform stays; POWER and DOUBLE fill the two behind it",
         {Card(K::DISTANCE, 2), none, none}, {Card(K::DOUBLE), Card(K::POWER, 3)}, {}, {-1, 1, 0}},
        {"behind a DOUBLE card already placed, POWER still adds",
         {Card(K::DOUBLE), none, none}, {Card(K::POWER, 2)}, {}, {-1, 0, -1}},
        {"four cards for three platforms: the weakest, DISTANCE, waits",
         {none, none, none}, {Card(K::DISTANCE, 2), Card(K::POWER, 4), Card(K::GUIDED), Card(K::DOUBLE)}, {}, {2, 1, 3}},
        {"in the first tutorial only the first arrived card can move: the arrangement starts with it",
         {none, none, none}, {Card(K::GUIDED), Card(K::GUIDED), Card(K::POWER, 2)}, {true, false, false}, {0, 2, -1}},
        {"nothing to move: nothing is planned", {none, none, none}, {Card(K::POWER, 2)}, {false}, {-1, -1, -1}},
        {"every platform taken: nothing is planned",
         {Card(K::POWER, 2), Card(K::DOUBLE), Card(K::GUIDED)}, {Card(K::POWER, 6)}, {}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        // Adds the story to a failure message, as the cases share the lines below.
        SCOPED_TRACE(c.story);
        auto got = CardChoice::Choose(c.slots, c.waiting, c.draggable);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(CardChoiceTest, ABetterCardIsSwappedOntoATakenSlotThatAllowsIt) {
    struct Case {
        const char* story;
        // One flag per platform, front first, unlike the draggable list, which goes by waiting
        // card.
        std::array<bool, 3> swappable;
        std::vector<CardOnOffer> waiting;
        std::array<int, 3> expected;
    };
    // Three bought DISTANCE cards (+2 each) fill the platforms.
    const SlotCards bought{Card(K::DISTANCE, 2), Card(K::DISTANCE, 2), Card(K::DISTANCE, 2)};
    // With all platforms taken, a plan other than -1 has to be a swap. An equal card brings no
    // gain, so it must not be moved for nothing.
    const Case cases[] = {
        {"a POWER card takes the front platform's place", {true, true, true}, {Card(K::POWER, 4)}, {0, -1, -1}},
        {"a DISTANCE card no better than the bought ones is not swapped in", {true, true, true},
         {Card(K::DISTANCE, 2)}, {-1, -1, -1}},
        {"only the slot that allows a swap takes it", {false, false, true}, {Card(K::POWER, 4)}, {-1, -1, 0}},
        {"no slot allows one: nothing moves", {false, false, false}, {Card(K::POWER, 4)}, {-1, -1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        // The base damage is spelled out as 10 just to reach the last parameter. The empty list
        // again leaves the waiting cards free to move.
        EXPECT_EQ(CardChoice::Choose(bought, c.waiting, {}, 10, c.swappable), c.expected);
    }
}

TEST(CardChoiceTest, DoubleAfterPowerMakesTheStrongerBomb) {
    const std::optional<CardOnOffer> none;
    float powerFirst = CardChoice::BombWorth({Card(K::POWER, 5), Card(K::DOUBLE), none}, 10);
    float doubleFirst = CardChoice::BombWorth({Card(K::DOUBLE), Card(K::POWER, 5), none}, 10);
    // Comparing the ratio, here 1.2, leaves out any factor that both worths share, so the test
    // does not fix their scale.
    EXPECT_FLOAT_EQ(powerFirst / doubleFirst, 30.0f / 25.0f) << "(10 + 5) x 2 against 10 x 2 + 5";
}

}  // namespace
