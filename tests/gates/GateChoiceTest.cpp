/*
 * Checks the built-in player's gate decision as plain arithmetic, with no scene or runtime. One
 * table gives lists of gates, a fire rate and a crate distance and expects either the x to head
 * for or no choice. The other checks the gain that a gate is credited with, after the runner's
 * limits have been applied. Both start from the same set of firing numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/autoplay/GateChoice.h"

using namespace Tessarin;
using Gameplay::Gate::PowerType;

namespace {

// The rig's numbers at the start of a run, with the game scene's divisors.
FiringNumbers AtTheStart() {
    // A gate's number is divided before it is applied: 9 on a fire-rate gate takes 9/20 = 0.45 off
    // the 0.9 s, while 4 on a range gate adds 4/1 to 16. The start values sit on the weak end of
    // both clamps, so red gates cannot make them worse.
    FiringNumbers n;
    n.fireRate = 0.9f;
    n.range = 16;
    n.fireRateClamp = {0.25f, 0.9f};
    n.rangeClamp = {16, 30};
    n.rateDivide = 20;
    n.rangeDivide = 1;
    return n;
}

// The trailing z fills the row, so a gate counts as standing where it was placed unless Travelled
// changes that.
GateOffer Rate(float x, float z, float number, bool locked = false) { return {x, z, PowerType::FIRERATE, number, locked, z}; }
GateOffer Range(float x, float z, float number, bool locked = false) { return {x, z, PowerType::RANGE, number, locked, z}; }
// A gate placed at `row` whose moving part has travelled on to z.
GateOffer Travelled(GateOffer g, float row) {
    g.row = row;
    return g;
}

TEST(GateChoiceTest, TheRunnerHeadsForTheGateThatHelpsMost) {
    struct Case {
        const char* story;
        std::vector<GateOffer> gates;
        float fireRate;  // the runner's now
        float crate;     // how far ahead the next crate stands
        bool chosen;
        float x;
    };
    // With the first pair, 0.9/0.45 - 1 = 1 beats 20/16 - 1 = 0.25. The two red range gates would
    // give 13 and 11, both held at 16, so their gains tie at 0 and the distance to the side
    // decides.
    const Case cases[] = {
        {"launches twice as often beat throws a quarter longer", {Rate(-1.75f, 20, 9), Range(1.75f, 20, 4)}, 0.9f, 99, true, -1.75f},
        {"a fire-rate gate is worth nothing at the quickest rate", {Rate(-1.75f, 20, 9), Range(1.75f, 20, 1)}, 0.25f, 99, true, 1.75f},
        {"a locked gate gives nothing, a red one takes away", {Rate(1.75f, 20, 9, true), Rate(-1.75f, 20, -3)}, 0.5f, 99, true, 1.75f},
        {"two red range gates held at the shortest range: the runner's side", {Range(-1.75f, 20, -3), Range(1.75f, 20, -5)}, 0.9f, 99, true, -1.75f},
        {"the nearer row first, however good the next one", {Range(1.75f, 10, 1), Rate(-1.75f, 18, 12)}, 0.9f, 99, true, 1.75f},
        {"a pair stays a row while one of it travels on", {Rate(-1.75f, 20, 9, true), Travelled(Range(1.75f, 22.5f, 4), 20)}, 0.9f, 99, true, 1.75f},
        {"a travelled gate still ahead when its place is passed", {Travelled(Range(1.75f, 1, 4), -2)}, 0.9f, 99, true, 1.75f},
        {"behind the runner", {Rate(-1.75f, -0.5f, 9)}, 0.9f, 99, false, 0},
        {"just within reach", {Rate(-1.75f, GateReach - 0.01f, 9)}, 0.9f, 99, true, -1.75f},
        {"not yet in reach", {Rate(-1.75f, GateReach, 9)}, 0.9f, 99, false, 0},
        {"a crate before the gates comes first", {Rate(-1.75f, 12, 9)}, 0.9f, 11.9f, false, 0},
        {"the crate stands past the gates", {Rate(-1.75f, 12, 9)}, 0.9f, 12.1f, true, -1.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        FiringNumbers now = AtTheStart();
        now.fireRate = c.fireRate;
        // The runner stands at x -1, which is 0.75 from the left gate and 2.75 from the right one,
        // so ties go left.
        auto chosen = ChooseGate(c.gates, {-1, 0, 0}, now, c.crate);
        ASSERT_EQ(chosen.has_value(), c.chosen);
        if (c.chosen) {
            EXPECT_FLOAT_EQ(chosen->x, c.x);
        }
    }
}

TEST(GateChoiceTest, AGatesWorthIsWhatTheRunnersBoundsLetThrough) {
    struct Case {
        GateOffer gate;
        float gain;
    };
    // The gain is the relative improvement: 0.9 s cut to 0.45 s gives 1, and a range of 16 raised
    // to 20 gives 0.25. A power that changes neither number is worth 0.
    const Case cases[] = {
        {Rate(0, 0, 9), 0.9f / 0.45f - 1},
        {Rate(0, 0, 20), 0.9f / 0.25f - 1},  // held at the quickest rate
        {Rate(0, 0, -4), 0},                 // held at the slowest
        {Range(0, 0, 4), 0.25f},
        {Range(0, 0, 40), 30.0f / 16 - 1},   // held at the longest
        {{0, 0, PowerType::DOUBLEHAND, 9, false, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(GateGain(c.gate, AtTheStart()), c.gain, 1e-5f) << c.gate.number;
}

}  // namespace
