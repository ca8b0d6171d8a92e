// Parameter text in a shipped level layout, read through the real game scene:
// a value put right is told with the layout file and the entry it came from.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/targets/ContainerController.h"
#include "tests/game/GameTestServices.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Each test edits a private copy of the content folder, so the shipped layout stays untouched.
class LayoutParameterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        // The current root is kept because TearDown has to put it back. The process id in the
        // copy's name keeps parallel runs apart, and fs::copy throws if files of the same name are
        // already there.
        shipped = Resources::Root();
        copy = fs::temp_directory_path() / ("bombtrail-layout-" + std::to_string(::getpid()));
        fs::copy(shipped, copy, fs::copy_options::recursive);
    }
    void TearDown() override {
        Assets::UnloadAll();
        Resources::SetRoot(shipped);
        fs::remove_all(copy);
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
    }

    TempDataFolder dataFolder;
    fs::path shipped, copy;
};

TEST_F(LayoutParameterTest, AContainerLaidOutWithNoHitPointsGetsOneAndTheEntryIsNamed) {
    // The first level with its first container's hit points written as -2.
    fs::path file = copy / "Levels" / "Level 0.json";
    nlohmann::json layout = nlohmann::json::parse(std::ifstream(file));
    auto& entries = layout["fields"]["levelObjects"];
    // The match is what ends this search, so the layout must hold at least one entry whose
    // parameter text mentions Health. The index found is used again for the message and for the
    // child lookup.
    size_t index = 0;
    while (entries[index]["ParametersJSON"].get<std::string>().find("Health") == std::string::npos) ++index;
    entries[index]["ParametersJSON"] = R"({"Health": -2})";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the scene reads it. Rewriting may reorder members but not array elements, so index
    // still fits.
    std::ofstream(file) << layout.dump(2);
    Resources::SetRoot(copy);

    // Capture has to begin before the scene loads, or the warning would be missed.
    LogCapture log;
    Runtime rt;
    InstallSubsystems(rt);
    Tessarin::RegisterGame(rt);
    rt.LoadSceneNow(1);
    rt.Step(1.0f / 60.0f);

    std::string entry = "Levels/Level 0.json: entry " + std::to_string(index) + " (\"" +
                        entries[index]["Object"].get<std::string>() + "\")";
    EXPECT_TRUE(log.Contains(entry + R"(: parameter text: member "Health": -2 must be above 0; 1 is used)",
                             LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << "the level still loads";
    // Entries are built in order under the level's parent.
    GameObject* level = rt.ActiveScene().Find("Level");
    ASSERT_TRUE(level);
    ASSERT_GT(static_cast<size_t>(level->GetTransform().ChildCount()), index);
    // Entry number and child number agree, so the container checked is the one whose text was
    // changed.
    auto* container = level->GetTransform().GetChild(static_cast<int>(index))->GetGameObject()
                          .GetComponentInChildren<Tessarin::ContainerController>(true);
    ASSERT_TRUE(container);
    EXPECT_FLOAT_EQ(container->Data.Health, 1);
}

}  // namespace
