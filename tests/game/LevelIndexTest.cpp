#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/core/LevelManager.h"

using namespace engine;
using Tessarin::Main::LevelManager;

namespace {

struct IndexCase {
    int counter, levels, loopStart, expected;
};

class LevelIndexTest : public ::testing::TestWithParam<IndexCase> {};

TEST_P(LevelIndexTest, PlaysEveryLevelOnceThenLoopsFromTheLoopStart) {
    Runtime rt;
    auto& lm = rt.ActiveScene().CreateObject("Levels").AddComponent<LevelManager>();
    const IndexCase& c = GetParam();
    lm.currentLevel = c.counter;
    lm.startIndexAfterLoop = c.loopStart;
    EXPECT_EQ(lm.GetLevelIndex(c.levels), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelIndexTest,
                         ::testing::Values(IndexCase{0, 10, 3, 0}, IndexCase{9, 10, 3, 9}, IndexCase{10, 10, 3, 3},
                                           IndexCase{16, 10, 3, 9}, IndexCase{17, 10, 3, 3},
                                           IndexCase{23, 10, 0, 3}, IndexCase{5, 1, 0, 0},
                                           // a loop start outside 0..n-1 is clamped into it
                                           IndexCase{12, 10, 15, 9}, IndexCase{12, 10, -4, 2},
                                           // a negative counter plays the first level
                                           IndexCase{-3, 10, 3, 0}));

TEST(LevelIndex, OutOfRangeLoopStartIsReported) {
    Runtime rt;
    LogCapture log;
    auto& lm = rt.ActiveScene().CreateObject("Levels").AddComponent<LevelManager>();
    lm.currentLevel = 12;
    lm.startIndexAfterLoop = 10;
    EXPECT_EQ(lm.GetLevelIndex(10), 9);
    EXPECT_TRUE(log.Contains("startIndexAfterLoop 10", LogLevel::Warning));
}

}  // namespace
