/*
 * Checks how a level counter becomes a level index, and how the numbered files of a folder are
 * counted. The index tests put a level manager into a bare runtime, set its fields and ask for the
 * index without running a frame. The folder test writes small folders to a temporary place, points
 * Resources at them and restores the old root at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/core/LevelManager.h"
#include "game/leveldata/LevelData.h"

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
    // No frame runs, so the manager's start cannot replace the values set here.
    lm.currentLevel = c.counter;
    lm.startIndexAfterLoop = c.loopStart;
    EXPECT_EQ(lm.GetLevelIndex(c.levels), c.expected);
}

// Below the level count the counter is the index itself. From there on it is loopStart + (counter
// - levels) % (levels - loopStart): counter 16 with 10 levels and loop start 3 gives 3 + 6 % 7 =
// 9, and 17 wraps round to 3.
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
    // The last valid index is 9, so 10 is just outside; clamped to 9, the loop holds that single
    // level.
    lm.startIndexAfterLoop = 10;
    EXPECT_EQ(lm.GetLevelIndex(10), 9);
    EXPECT_TRUE(log.Contains("startIndexAfterLoop 10", LogLevel::Warning));
}

}  // namespace

namespace {

// The levels a folder of these file names holds, or the error it gives.
TEST(LevelFolder, CountsLevelsNumberedFromZeroAndNamesTheFirstGap) {
    struct Case {
        std::vector<const char*> files;
        int levels;            // -1: an error
        const char* mentions;  // in the error, or in a warning
    };
    // Numbers are compared as numbers, so Level 10 follows Level 9 whatever the order of the
    // names. A leading zero, a minus sign or a number too large for an int keeps a file out of the
    // count.
    const Case cases[] = {
        {{}, 0, "no level files"},
        {{"Level 0.json"}, 1, nullptr},
        {{"Level 0.json", "Level 1.json", "Level 2.json", "Level 10.json"}, -1, "Levels/Level 3.json is missing"},
        {{"Level 1.json"}, -1, "Levels/Level 0.json is missing"},
        {{"Level 0.json", "Level 01.json", "Notes.json", "Level 1.txt"}, 1, "Level 01.json is left out"},
        {{"Level 0.json", "Level -1.json", "Level 99999999999.json"}, 1, "Level 99999999999.json is left out"},
        {{"Level 10.json", "Level 2.json", "Level 0.json", "Level 1.json", "Level 3.json", "Level 4.json",
          "Level 5.json", "Level 6.json", "Level 7.json", "Level 8.json", "Level 9.json"},
         11, nullptr},
    };
    // The root is shared by the whole process, so it is kept here and put back for the tests that
    // follow.
    const auto shipped = Resources::Root();
    // The process id keeps test processes running side by side out of each other's folders.
    const auto root = std::filesystem::temp_directory_path() / ("level-folder-" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        // Files left from the case before would fill gaps that this case needs.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Levels");
        for (const char* name : c.files) std::ofstream(root / "Levels" / name) << "{}";
        Resources::SetRoot(root);
        LogCapture log;
        std::string error;
        // Stays -1 when the count throws, which is how the table marks an error.
        int levels = -1;
        try {
            levels = Tessarin::Main::CountNumberedLevels("Levels");
        } catch (const Tessarin::Tools::LevelEditor::LevelLoadError& e) {
            error = e.what();
        }
        EXPECT_EQ(levels, c.levels) << error;
        if (!c.mentions) continue;
        EXPECT_TRUE(error.find(c.mentions) != std::string::npos || log.Contains(c.mentions, LogLevel::Warning))
            << c.mentions << " / " << error;
    }
    Resources::SetRoot(shipped);
    std::filesystem::remove_all(root);
}

}  // namespace
