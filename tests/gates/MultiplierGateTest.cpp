/*
 * Puts shipped gates into a stepped physics scene, meets them with bombs or the runner, and reads
 * back the label, colours, planks, stored numbers and the runner's fire rate and range. Bomb tests
 * need only a gate and throw into its panel; tests of taking a gate place the gates first, then
 * the rig, start the level and let the runner cross. Where a table of cases places new gates in
 * the same scene, each case destroys its own and steps a frame before the next. The tally of
 * passed gates outlives a case, so it is reset along with the track.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/content/Records.h"
#include "engine/tween/Tweens.h"
#include "game/core/RunTally.h"
#include "tests/gates/GateScene.h"

using namespace engine;
using namespace Tessarin;
using Gameplay::Gate::PowerType;

namespace {

class MultiplierGateTest : public Testing::GateScene {
protected:
    // The shipped rig with the runner at z -1.4, running once the level starts.
    PlayerController& RunnerAtTheStart() {
        // The rig is placed before the level starts and before the runner's Instance is read. The
        // call overwrites the pointer to any earlier rig, so ClearTrack has to come between two
        // calls or the old rig stays in the scene.
        rig = &PlaceRig();
        levels->StartGame();
        return *PlayerController::Instance;
    }
    // The rig and the gates gone, for the next case.
    void ClearTrack(std::initializer_list<MultiplierGate*> gates) {
        // Needs a rig from RunnerAtTheStart, as the pointer is followed without a check. The gates
        // passed in must not be used afterwards.
        for (MultiplierGate* g : gates) scene().Destroy(g->GetGameObject());
        scene().Destroy(*rig);
        rt.Step(Frame);
        // Without the reset, the second case of a table would count two gates passed where it
        // expects one.
        Main::RunTally::Reset();
    }
    // Null until RunnerAtTheStart sets it, and stale once ClearTrack has destroyed the rig.
    GameObject* rig = nullptr;
    // Just in front of the runner, behind the platforms: the runner reaches it before any bomb does.
    static constexpr float JustAhead = -0.5f;
};

// Each bomb's damage loses its fraction before it is added, not the total afterwards. In the first
// row -5 takes 2, 2 and 2 (from 2.9) and shows 1; in the third, 0.9 and 0.5 would together pass 1,
// yet the gate stays at -1.
TEST_F(MultiplierGateTest, BombsRaiseTheNumberByTheirWholeDamage) {
    struct Case {
        const char* story;
        const char* gate;
        const char* params;
        std::vector<float> damages;
        const char* shown;
        bool green;
    };
    const Case cases[] = {
        {"a red range gate shot up past zero", "Range", R"({"Range": -5})", {2, 2, 2.9f}, "1", true},
        {"a negative gate reaching exactly 0 turns green", "FireRate", R"({"FireRate": -3})", {3}, "0", true},
        {"damage under 1 adds nothing", "Range", R"({"Range": -1})", {0.9f, 0.5f}, "-1", false},
        {"a fire-rate gate", "FireRate", R"({"FireRate": 2})", {1.5f, 4}, "7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.story);
        auto& gate = PlaceGate(c.gate, 0, 20, c.params);
        // The bombs go in one after another, each with its own flight, so every one is a separate
        // hit.
        for (float d : c.damages) ThrowInto(gate, d);
        EXPECT_EQ(gate.T_Level->Text(), c.shown);
        // The colour follows the sign of the number after the hits, with 0 on the green side.
        EXPECT_EQ(gate.gateImage->GetColor(), c.green ? gate.colorGreen : gate.colorRed);
        EXPECT_EQ(gate.outline->GetColor(), c.green ? gate.outlineGreen : gate.outlineRed);
        EXPECT_EQ(CountNamed("Bomb"), 0) << "the gate took every bomb";
        scene().Destroy(gate.GetGameObject());
        rt.Step(Frame);
    }
}

TEST_F(MultiplierGateTest, ABombStillOnThePlatformsCountsToo) {
    auto& gate = PlaceGate("Range", 0, 20, R"({"Range": 1})");
    // The false leaves the bomb's IsLaunched flag unset; its damage must be counted all the same.
    ThrowInto(gate, 2, false);
    EXPECT_EQ(gate.T_Level->Text(), "3");
    EXPECT_FLOAT_EQ(gate.Data.Range, 3);
}

TEST_F(MultiplierGateTest, PlanksFallHitByHitAndTheLockOpensOnTheLastHit) {
    struct Case {
        int required;
        int shownAtStart;
        std::vector<int> looseAfterHit;  // planks knocked loose after each hit
    };
    // The shipped lock has three planks: six hits drop one every second hit; fewer hits than planks drop one a
    // hit (never fewer than one hit a plank), and the planks past the hits needed are not there at all.
    const Case cases[] = {{6, 3, {0, 1, 1, 2, 2, 3}}, {2, 2, {1, 2}}, {1, 1, {1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.required);
        auto& gate = PlaceGate("FireRateLocked", 0, 20, R"({"FireRate": 4, "RequiredHitCount": )" +
                                                            std::to_string(c.required) + "}");
        // The whole table is worked out for three planks, so another number stops the test here.
        ASSERT_EQ(gate.woodens.size(), 3u);
        EXPECT_TRUE(gate.woodenParent->ActiveSelf());
        EXPECT_EQ(PlanksShown(gate), c.shownAtStart);
        // The lock's grey wins over green, although the number underneath is already 4.
        EXPECT_EQ(gate.gateImage->GetColor(), gate.fullGray);
        for (size_t hit = 0; hit < c.looseAfterHit.size(); ++hit) {
            SCOPED_TRACE("hit " + std::to_string(hit + 1));
            EXPECT_TRUE(gate.Data.IsWoodenLocked);
            // The damage of 5 plays no part in opening the lock: each bomb is one hit, whatever it
            // carries.
            ThrowInto(gate, 5);
            EXPECT_EQ(LoosePlanks(gate), c.looseAfterHit[hit]);
        }
        EXPECT_FALSE(gate.Data.IsWoodenLocked) << "open on the last hit";
        EXPECT_TRUE(gate.IsUnlocked);
        EXPECT_EQ(gate.T_Level->Text(), "4") << "hits on the lock raise nothing";
        EXPECT_EQ(PlanksShown(gate), c.shownAtStart) << "the planks stay until the gate has shaken them off";
        // The half second gives the opening time to finish; only then are the planks gone, the
        // panel green and the pointer at its end.
        Run(0.5f);
        EXPECT_EQ(PlanksShown(gate), 0);
        EXPECT_EQ(gate.gateImage->GetColor(), gate.colorGreen);
        EXPECT_NEAR(gate.pointer->LocalPosition().x, gate.firstPointerPosition + MultiplierGate::PointerTrackLength, 1e-3f)
            << "the lock's pointer at the open end of its track";
        // The same gate goes from 4 to 6, so the hits that were swallowed by the lock left no
        // lasting block on damage.
        ThrowInto(gate, 2);
        EXPECT_EQ(gate.T_Level->Text(), "6") << "an open gate counts damage again";
        scene().Destroy(gate.GetGameObject());
        rt.Step(Frame);
    }
}

// The scene divides a fire-rate number by 20 and a range number by 1. So 13 takes 0.65 off 0.9 and
// lands on 0.25, while 14 would give 0.2 and is held at 0.25. Negative numbers push the other way,
// and as the rig starts at its slowest and shortest, they change nothing.
TEST_F(MultiplierGateTest, TheRunnerTakesTheNumberWithinTheRigsBounds) {
    struct Case {
        const char* gate;
        float number;
        float fireRate, range;
    };
    // The rig starts at a fire rate of 0.9 s and a range of 16, and keeps them within 0.25-0.9 and 16-30.
    const Case cases[] = {
        {"FireRate", 4, 0.7f, 16},     // 0.9 - 4/20
        {"FireRate", 13, 0.25f, 16},   // exactly the quickest
        {"FireRate", 14, 0.25f, 16},   // past it
        {"FireRate", -4, 0.9f, 16},    // slower than the slowest
        {"Range", 4, 0.9f, 20},
        {"Range", 14, 0.9f, 30},       // exactly the longest
        {"Range", 15, 0.9f, 30},       // past it
        {"Range", -3, 0.9f, 16},       // shorter than the shortest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gate) + " " + std::to_string(c.number));
        // The gate's name is turned into a string for the comparison, because comparing the two
        // character pointers would not compare the text.
        std::string power = c.gate == std::string("Range") ? "Range" : "FireRate";
        auto& gate = PlaceGate(c.gate, 0, JustAhead, "{\"" + power + "\": " + std::to_string(c.number) + "}");
        auto& runner = RunnerAtTheStart();
        // The starting values are asserted in every case, so a rate or range left over from the
        // case before cannot be taken for this gate's effect.
        ASSERT_FLOAT_EQ(runner.FireRate(), 0.9f);
        ASSERT_FLOAT_EQ(runner.Range(), 16);
        Run(0.4f);
        EXPECT_NEAR(runner.FireRate(), c.fireRate, 1e-5f);
        EXPECT_NEAR(runner.Range(), c.range, 1e-5f);
        EXPECT_TRUE(gate.IsSliding());
        EXPECT_EQ(Main::RunTally::gatesPassed.Value(), 1);
        ClearTrack({&gate});
    }
}

TEST_F(MultiplierGateTest, TakingAGateSinksItsNeighbourWhichGivesNothing) {
    auto& left = PlaceGate("FireRate", -1.75f, JustAhead, R"({"FireRate": 4})");
    auto& right = PlaceGate("Range", 1.75f, JustAhead, R"({"Range": 10})");
    auto& further = PlaceGate("Range", 1.75f, JustAhead + 8, R"({"Range": 10})");
    Ref<GameObject> l(left.GetGameObject()), r(right.GetGameObject()), f(further.GetGameObject());
    auto& runner = RunnerAtTheStart();
    // The runner is moved into the left lane, so it meets only the left gate and the right one can
    // sink only as a neighbour.
    runner.GetTransform().SetPosition({-1.75f, 0, -1.4f});
    Run(0.4f);
    EXPECT_TRUE(left.IsSliding());
    EXPECT_TRUE(right.IsSliding()) << "standing 3.5 units away";
    EXPECT_FALSE(further.IsSliding()) << "standing 8 units on";
    EXPECT_LT(r->GetTransform().Position().y, 0) << "sinking";
    EXPECT_FALSE(right.gateCollider->Enabled());
    EXPECT_NEAR(runner.FireRate(), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(runner.Range(), 16) << "the sunk range gate gave nothing";
    // The sinking takes 1 second at that speed; the rest is margin, with part of the way already
    // done in the run above.
    Run(1.2f);  // 5 units at 5 a second
    EXPECT_FALSE(l->ActiveSelf());
    EXPECT_FALSE(r->ActiveSelf());
    EXPECT_TRUE(f->ActiveSelf());
    EXPECT_FLOAT_EQ(f->GetTransform().Position().y, 0);
    // The pair counts as one gate passed, since the neighbour was sunk and not taken.
    EXPECT_EQ(Main::RunTally::gatesPassed.Value(), 1);
}

// The distance is measured to the near face of the panel and not to its middle: 5.5 units behind
// leaves 5.2 and sinks, 6.6 leaves 6.3 and stays.
TEST_F(MultiplierGateTest, ANeighbourSinksWhenItsPanelIsWithinSixUnits) {
    struct Case {
        float behind;  // along the track, behind the gate taken; its panel is 0.3 units deep each way
        bool sinks;
    };
    const Case cases[] = {{5.5f, true}, {6.6f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behind);
        auto& taken = PlaceGate("FireRate", -1.75f, JustAhead, R"({"FireRate": 4})");
        // The neighbour stands behind the runner's start at z -1.4, so the runner never touches it
        // and only the gate taken can make it sink.
        auto& neighbour = PlaceGate("Range", -1.75f, JustAhead - c.behind, R"({"Range": 10})");
        auto& runner = RunnerAtTheStart();
        runner.GetTransform().SetPosition({-1.75f, 0, -1.4f});
        Run(0.4f);
        // The neighbour's state means nothing unless the first gate was taken, so the test stops
        // here if it was not.
        ASSERT_TRUE(taken.IsSliding());
        EXPECT_EQ(neighbour.IsSliding(), c.sinks);
        ClearTrack({&taken, &neighbour});
    }
}

TEST_F(MultiplierGateTest, ALockedOrDoubleHandGateLetsTheRunnerByAndStays) {
    struct Case {
        const char* gate;
        const char* params;
    };
    const Case cases[] = {{"FireRateLocked", R"({"FireRate": 8})"}, {"FireRate", R"({"FireRate": 8, "Type": 2})"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gate);
        auto& gate = PlaceGate(c.gate, 0, JustAhead, c.params);
        auto& runner = RunnerAtTheStart();
        Run(0.8f);
        // This shows that the runner really passed the gate; otherwise the unchanged values below
        // would prove nothing. Had the gate been taken, its 8 would have brought the fire rate
        // down to 0.5.
        EXPECT_GT(runner.GetTransform().Position().z, JustAhead + 0.5f) << "ran through";
        EXPECT_FLOAT_EQ(runner.FireRate(), 0.9f);
        EXPECT_FALSE(gate.IsSliding());
        EXPECT_TRUE(gate.GetGameObject().ActiveSelf());
        EXPECT_EQ(Main::RunTally::gatesPassed.Value(), 0);
        ClearTrack({&gate});
    }
}

TEST_F(MultiplierGateTest, TheHitSparklesAndThePunchDoNotRestartWhileRunning) {
    auto& gate = PlaceGate("Range", 0, 20, R"({"Range": 0})");
    // The wait lets the particle timer grow past the 0.2 s pause, so that the first hit is free to
    // play the sparkles.
    Run(0.3f);
    ThrowInto(gate, 1);
    EXPECT_TRUE(gate.healParticle->IsPlaying());
    // The timer goes back to the start when the sparkles play and grows from there. A larger value
    // after the second hit therefore means that they were not played again.
    const float sinceFirst = gate.particleTimer;
    EXPECT_LT(sinceFirst, 0.1f) << "played on that hit";
    ThrowInto(gate, 1);  // about 0.1 s later
    EXPECT_GT(gate.particleTimer, sinceFirst + 0.05f) << "not played again so soon";
    EXPECT_TRUE(Tweens::IsTweening(gate.GetTransform())) << "the first punch still running";
    Run(0.3f);
    // A punch started from a half-punched scale would end at the wrong size, which is why a
    // running one is left to finish.
    EXPECT_FLOAT_EQ(gate.GetTransform().LocalScale().x, 1) << "the punch ended where it began";
    ThrowInto(gate, 1);
    EXPECT_LT(gate.particleTimer, 0.1f) << "played again after 0.2 s";
    // Only the effects are held back; all three hits of 1 are counted.
    EXPECT_EQ(gate.T_Level->Text(), "3");
}

// One gate takes every bad text in turn, so a value that slipped in from an earlier row would show
// in a later comparison. The last row is refused because 1e39 is too large for a float.
TEST_F(MultiplierGateTest, ParametersThatCannotWorkAreRefusedNamingTheMember) {
    struct Case {
        const char* json;
        const char* names;
    };
    const Case cases[] = {
        {R"({"Type": 3})", "Type"},
        {R"({"GateType": -1})", "GateType"},
        {R"({"RequiredHitCount": -1})", "RequiredHitCount"},
        {R"({"isRightMove": true, "MoveTime": 0})", "MoveTime"},
        {R"({"SplineType": 4})", "SplineType"},
        {R"({"splinePoints": [{"type": 3}]})", "splinePoints"},
        {R"({"Range": 1e39})", "Range"},
    };
    auto& gate = PlaceGate("RangeSwaying", 0, 20);
    // The saved text stands for the whole of the gate's parameters, so a refused load that had
    // changed just one of them would be noticed.
    const std::string before = gate.SaveParameters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            gate.LoadParameters(c.json);
            // Reached only when the load did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.names), std::string::npos) << e.what();
        }
        EXPECT_EQ(gate.SaveParameters(), before) << "the gate keeps what it had";
    }
    // The same MoveTime was refused above together with isRightMove true, so the rule looks at
    // both members and not at the time alone.
    gate.LoadParameters(R"({"isRightMove": false, "MoveTime": 0})");
    EXPECT_FALSE(gate.Data.isRightMove) << "MoveTime 0 is fine on a gate that does not sway";
}

TEST_F(MultiplierGateTest, SwayingAndTravellingStartOnlyOnceTheRunnerIsNear) {
    auto& sway = PlaceGate("RangeSwaying", -1.75f, 40);
    auto& travel = PlaceGate("FireRatePath", 1.75f, 40);
    // The level is not started, so the runner stays where the test puts it and the distance to the
    // gates is under control.
    PlaceRig();
    Transform& swayPart = sway.splineFollower->GetTransform();
    Transform& travelPart = travel.splineFollower->GetTransform();
    Run(1.0f);
    EXPECT_FLOAT_EQ(swayPart.LocalPosition().x, 0) << "the runner is 41 units off";
    EXPECT_FALSE(travel.splineFollower->Enabled());
    // At z 15 the runner is 25 units from both gates, near enough for each to start moving.
    PlayerController::Instance->GetTransform().SetPosition({0, 0, 15});
    Run(1.0f);
    // The size of the offset is checked without its sign, as the sway may be to either side at
    // this moment; the next check holds it within MoveAmount.
    EXPECT_GT(std::fabs(swayPart.LocalPosition().x), 0.01f);
    EXPECT_LE(std::fabs(swayPart.LocalPosition().x), sway.Data.MoveAmount + 1e-4f);
    EXPECT_TRUE(travel.splineFollower->Enabled());
    EXPECT_EQ(travel.splineFollower->wrapMode, WrapMode::PingPong);
    EXPECT_GT(travelPart.LocalPosition().z, 0.5f) << "on its way along the bend";
    EXPECT_NEAR(travel.gateCollider->GetTransform().Position().z, travelPart.Position().z, 1e-4f)
        << "the trigger travels with it";
}

}  // namespace
