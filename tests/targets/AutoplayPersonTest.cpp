#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/run/FrameInput.h"
#include "game/autoplay/AutoPlay.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoplayProfile.h"
#include "game/autoplay/SteeringAim.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

constexpr double Frame = 1.0 / 60;

AutoplayProfile DelayOnly() {
    AutoplayProfile p = AutoplayProfile::Person();
    p.steeringError = 0;
    return p;
}

// The line wanted jumps from 0 to 2 at one second: the first frame the aim follows it.
double FirstFrameOnTheNewLine(const AutoplayProfile& profile) {
    SteeringAim aim(profile);
    for (int i = 0; i < 240; ++i) {
        double now = i * Frame;
        if (aim.Aim(now, now + 1e-9 >= 1.0 ? 2.0f : 0.0f) == 2.0f) return now;
    }
    return -1;
}

// The expert acts on what it sees the same frame; a person a reaction later, not a frame sooner.
TEST(SteeringAimTest, APersonActsAReactionAfterTheLineChanges) {
    EXPECT_NEAR(FirstFrameOnTheNewLine(AutoplayProfile::Expert()), 1.0, 1e-6);
    double person = FirstFrameOnTheNewLine(DelayOnly());
    EXPECT_GE(person, 1.0 + AutoplayProfile::Person().reactionSeconds - 1e-6) << "not before the reaction";
    EXPECT_LT(person, 1.0 + AutoplayProfile::Person().reactionSeconds + Frame) << "the frame the reaction is over";
    SteeringAim aim(DelayOnly());
    EXPECT_EQ(aim.Aim(0, 1.5f), 0) << "until it has reacted, it keeps the line it started on";
}

// The misjudgements come from the seeded random numbers: within the profile's bound, a fresh one a glance, the same
// ones for the same seed.
std::vector<float> Misjudgements(uint64_t seed) {
    AutoplayProfile p = AutoplayProfile::Person();
    p.reactionSeconds = 0;
    SteeringAim aim(p);
    Random::Seed(seed);
    std::vector<float> errors;
    for (int i = 0; i < 600; ++i) errors.push_back(aim.Aim(i * Frame, 1.0f) - 1.0f);
    return errors;
}

TEST(SteeringAimTest, APersonMisjudgesItsLineWithinItsBoundOnceAGlance) {
    const float bound = AutoplayProfile::Person().steeringError;
    std::vector<float> errors = Misjudgements(7);
    std::set<float> distinct(errors.begin(), errors.end());
    EXPECT_GE(distinct.size(), 15u) << "ten seconds, a fresh misjudgement every half second";
    EXPECT_LE(distinct.size(), 20u);
    for (size_t i = 0; i < errors.size(); ++i) {
        EXPECT_LE(std::fabs(errors[i]), bound + 1e-6f) << "frame " << i;
        if (i % 30 != 0) {
            EXPECT_EQ(errors[i], errors[i - 1]) << "held through a glance, frame " << i;
        }
    }
    EXPECT_EQ(Misjudgements(7), errors) << "the same seed, the same misjudgements";
    EXPECT_NE(Misjudgements(8), errors);
    SteeringAim expert;
    EXPECT_EQ(expert.Aim(3, 1.25f), 1.25f) << "the expert steers onto its line";
}

// A short level: the runner starts on the centre line with a crate off to its right.
class AutoplayPersonTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        UseLevel("content-autoplay-person",
                 std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                          LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                          LayoutEntry("Templates/Targets/SmallCrate", 2.2f, 0, 16, "{\"Health\": 1}"),
                                          LayoutEntry("Templates/Finish/FinishZone", 0, 0, 26)});
    }
    // Game-clock seconds from the level's start until the runner has moved half a unit toward the crate.
    double SecondsToStepAside(const AutoplayProfile& profile) {
        Random::Seed(7);
        Runtime& game = StartGame();
        AutoPlayer player(false, profile);
        FrameInput frame;
        std::optional<double> started;
        for (int i = 0; i < 600; ++i) {
            if (!player.Feed(game)) break;
            frame.input = game.Get<Input>()->Pending();
            StepWithInput(game, frame);
            if (!started && Main::CORE::DATA->GameState() != Main::GameStates::PreGame) started = game.Time().time;
            if (started && PlayerController::Instance->GetTransform().Position().x > 0.5f)
                return game.Time().time - *started;
        }
        return -1;
    }
};

// Through the input module: a person's thumb starts for the crate a reaction later than the expert's.
TEST_F(AutoplayPersonTest, APersonSteersForTheCrateAReactionLaterThanTheExpert) {
    double expert = SecondsToStepAside(AutoplayProfile::Expert());
    TearDown();
    SetUp();
    double person = SecondsToStepAside(DelayOnly());
    ASSERT_GT(expert, 0);
    ASSERT_GT(person, 0);
    EXPECT_NEAR(person - expert, AutoplayProfile::Person().reactionSeconds, 2 * Frame);
}

// After the win a person taps the claim button at a moment of the seeded random numbers, within one turn of the wheel
// after reading the screen, whatever slice is under the pointer then; the expert waits for the x5.
struct Claim {
    double seconds;
    float multiplier;
};

class AutoplayPersonWheelTest : public AutoplayPersonTest {
protected:
    Claim WinAndClaim(uint64_t seed, const AutoplayProfile& profile) {
        TearDown();
        SetUp();
        Random::Seed(seed);
        Runtime& game = StartGame();
        EXPECT_TRUE(PlayLevelToItsEnd(game, 60, {}, false, profile));
        double won = game.Time().time;
        EXPECT_TRUE(ClaimTheWheel(game, 30, {}, profile));
        return {game.Time().time - won, Main::RunTally::spinMultiplier ? *Main::RunTally::spinMultiplier : 0};
    }
};

TEST_F(AutoplayPersonWheelTest, APersonTapsTheWheelAtAMomentOfTheSeed) {
    const double read = 1.5, turn = 2.0;
    std::set<float> multipliers;
    std::set<long> moments;
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        Claim c = WinAndClaim(seed, AutoplayProfile::Person());
        EXPECT_GE(c.seconds, read) << "it reads the screen first";
        EXPECT_LE(c.seconds, read + turn + 0.5) << "and taps within a turn of the wheel";
        multipliers.insert(c.multiplier);
        moments.insert(std::lround(c.seconds * 60));
        Claim again = WinAndClaim(seed, AutoplayProfile::Person());
        EXPECT_EQ(again.seconds, c.seconds) << "the same seed, the same moment";
        EXPECT_EQ(again.multiplier, c.multiplier);
    }
    EXPECT_GE(moments.size(), 5u) << "the moments differ from seed to seed";
    EXPECT_GE(multipliers.size(), 2u) << "and so do the slices";
    for (uint64_t seed : {1, 2}) EXPECT_EQ(WinAndClaim(seed, AutoplayProfile::Expert()).multiplier, 5);
}

}  // namespace
