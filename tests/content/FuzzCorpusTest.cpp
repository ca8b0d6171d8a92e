// The inputs the fuzzers found crashing the game, kept in fuzz/corpus as files
// named crash-*: each must now be refused with a message naming its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/run/FrameInput.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> CrashInputs(const std::string& target) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(fs::path(BOMBTRAIL_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / target))
        if (e.path().filename().string().starts_with("crash-")) out.push_back(e.path());
    return out;
}

TEST(FuzzCorpusTest, ReplayFilesThatOnceCrashedTheLoaderAreRefusedOnTheirFirstLine) {
    auto inputs = CrashInputs("replay");
    ASSERT_FALSE(inputs.empty());
    for (const auto& file : inputs) {
        SCOPED_TRACE(file.filename().string());
        engine::InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Load(file.string(), error));
        EXPECT_NE(error.find(file.string() + ", line 1: "), std::string::npos) << error;
    }
}

}  // namespace
