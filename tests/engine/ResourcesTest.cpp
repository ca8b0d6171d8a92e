/*
 * Checks that Resources resolves names inside its content root and refuses paths that lead out of
 * it, and that Random repeats from a seed and stays in range. The fixture builds a small folder
 * tree in the temp directory and points the shared root at it. TearDown puts the old root back, so
 * later tests don't inherit a folder that is gone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"

using namespace engine;

namespace {

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = std::filesystem::temp_directory_path() / ("bt_res_" + std::to_string(::getpid()));
        std::filesystem::create_directories(base / "content" / "Levels");
        std::ofstream(base / "content" / "Levels" / "Level 3.json") << "{}";
        std::ofstream(base / "secret.txt") << "not content";
        // The link's own path lies under content but its target doesn't, so a check of the path's
        // text alone would let it through.
        std::filesystem::create_symlink(base / "secret.txt", base / "content" / "Levels" / "link.txt");
        saved = Resources::Root();
        Resources::SetRoot(base / "content");
    }
    void TearDown() override {
        Resources::SetRoot(saved);
        std::filesystem::remove_all(base);
    }
    std::filesystem::path base, saved;
};

TEST_F(ResourcesTest, FindsFilesByContentPath) {
    auto found = Resources::Resolve("Levels/Level 3", ".json");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->filename(), "Level 3.json");
    EXPECT_FALSE(Resources::Resolve("Levels/Level 4", ".json")) << "absent gives none";
}

TEST_F(ResourcesTest, PathsCannotLeaveTheContentFolder) {
    // secret.txt does exist in base: "Levels/../../secret.txt" climbs from Levels to content to
    // base, so its refusal can't be put down to an absent file.
    for (const char* bad : {"../secret.txt", "Levels/../../secret.txt", "/etc/passwd", "Levels\\..\\x",
                            "Levels//Level 3.json", "Levels/link.txt", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Resources::Resolve(bad));
    }
    EXPECT_EQ(Resources::CheckPath("../x"), "path leaves the content folder");
}

TEST(Random, SameSeedRepeatsTheSameRun) {
    auto draw = [] {
        std::vector<float> v;
        for (int i = 0; i < 5; ++i) v.push_back(Random::Value());
        Vector3 p = Random::InsideUnitSphere();
        v.push_back(p.x);
        return v;
    };
    Random::Seed(42);
    auto a = draw();
    Random::Seed(42);
    auto b = draw();
    EXPECT_EQ(a, b);
    for (int i = 0; i < 1000; ++i) {
        float r = Random::Range(3.0f, 4.0f);
        ASSERT_GE(r, 3.0f);
        ASSERT_LE(r, 4.0f);
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.0f);
    }
}

}  // namespace
