#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "game/targets/ContainerController.h"
#include "game/targets/TargetHolder.h"
#include "tests/game/GameTestServices.h"

using namespace engine;
using namespace Tessarin;
namespace fs = std::filesystem;

namespace {

// One placed object of a layout, at (x, 0, z), with optional parameter text.
// The ground's first child (its road) is stretched along the track; other objects keep theirs.
std::string Entry(const std::string& path, float x, float z, const std::string& params = "") {
    auto place = [](float px, float pz) {
        return "{\"LocalPosition\": {\"x\": " + std::to_string(px) + ", \"y\": 0, \"z\": " + std::to_string(pz) +
               "}, \"LocalRotation\": {\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1}, \"LocalScale\": {\"x\": 1, \"y\": 1, "
               "\"z\": 1}}";
    };
    return "{\"Object\": \"" + path + "\", \"ActiveSelf\": true, \"ParametersJSON\": " +
           nlohmann::json(params).dump() + ", \"RootTransfrom\": " + place(x, z) + ", \"ChildTransfrom\": " +
           (path == "Templates/Track/Ground"
                ? "{\"LocalPosition\": {\"x\": 0, \"y\": 0, \"z\": 0}, \"LocalRotation\": {\"x\": 0, \"y\": 0, "
                  "\"z\": 0, \"w\": 1}, \"LocalScale\": {\"x\": 1, \"y\": 1, \"z\": 200}}}"
                : place(0, 0) + "}");
}

// A short level: the rig, the ground, two crates and the finish zone 30 units on.
class AutoplayLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        shipped = Resources::Root();
        copy = fs::temp_directory_path() / ("content-autoplay-" + std::to_string(::getpid()));
        fs::copy(shipped, copy, fs::copy_options::recursive);
        std::ofstream(copy / "Levels" / "Level 0.json")
            << "{\"type\": \"LevelData\", \"fields\": {\"levelObjects\": [" << Entry("Templates/Rig/Rig", 0, 0) << ", "
            << Entry("Templates/Track/Ground", 0, 60) << ", "
            << Entry("Templates/Targets/SmallCrate", 0, 14, "{\"Health\": 1}") << ", "
            << Entry("Templates/Targets/SmallCrate", 0, 22, "{\"Health\": 1}") << ", "
            << Entry("Templates/Finish/FinishZone", 0, 30) << "]}}";
        Resources::SetRoot(copy);
    }
    void TearDown() override {
        Assets::UnloadAll();
        Resources::SetRoot(shipped);
        fs::remove_all(copy);
        Main::CORE::Clear();
    }
    TempDataFolder dataFolder;
    fs::path shipped, copy;
};

TEST_F(AutoplayLevelTest, BuiltInPlayerWinsASmallLevel) {
    Runtime rt;
    InstallSubsystems(rt);
    RegisterGame(rt);
    rt.LoadSceneNow(1);
    ASSERT_TRUE(Main::CORE::DATA);
    EXPECT_TRUE(PlayLevelToItsEnd(rt, 60));
    EXPECT_EQ(Main::CORE::DATA->GameState(), Main::GameStates::Win);
    EXPECT_EQ(Main::Services::GetInt("LastLevel", 0), 1) << "the level counter advanced";
    EXPECT_GE(Main::CORE::DATA->Money(), 20 + 100) << "the level reward and at least one crate";
    ASSERT_TRUE(TargetHolder::Instance);
    ASSERT_TRUE(PlayerController::Instance);
    // Rows stand every 10 units from z 30; the high score is the local z of the row the runner ran into.
    float reached = Main::Services::GetFloat("HighScore", 0);
    EXPECT_GE(reached, 10) << "the bombs burst the first row's middle capsule";
    EXPECT_NEAR(PlayerController::Instance->GetTransform().Position().z, 30 + reached - 0.6f, 0.6f)
        << "stopped at the row it reached";
    for (auto& c : TargetHolder::Instance->containers)
        ADD_FAILURE() << "still registered: " << (c ? c->GetGameObject().Name() + " at z " + std::to_string(c->Position().z) : "dead");
}

// Watches every container the level registers, frame by frame: those that
// start sinking were passed by the character without being destroyed.
class ContainerWatch : public Component {
public:
    void Update() override {
        if (!TargetHolder::Instance) return;
        for (auto& t : TargetHolder::Instance->containers)
            if (auto* c = t ? t->GetGameObject().GetComponent<ContainerController>() : nullptr)
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.emplace_back(*c);
        for (auto& c : seen)
            if (c && c->IsSinking() && std::find(sunk.begin(), sunk.end(), c) == sunk.end()) sunk.push_back(c);
    }
    std::vector<Ref<ContainerController>> seen, sunk;
};

// A shipped level, as it comes, played from a fresh store by the built-in player.
class ShippedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
    }
    void TearDown() override {
        rt.reset();
        Assets::UnloadAll();
        Main::CORE::Clear();
    }
    TempDataFolder dataFolder;
    std::unique_ptr<Runtime> rt;
};

// The third level is the densest, and every other container in it is a big crate
// of four hit points (the first two levels pass with more to spare).
TEST_F(ShippedLevelTest, BuiltInPlayerDestroysEveryContainerOfTheThirdLevelAndGetsPastTheFirstRow) {
    Main::Services::SetInt("LastLevel", 2);
    rt = std::make_unique<Runtime>();
    InstallSubsystems(*rt);
    RegisterGame(*rt);
    rt->LoadSceneNow(1);
    rt->Step(1.0f / 60.0f);
    auto& watch = rt->ActiveScene().CreateObject("Watch").AddComponent<ContainerWatch>();
    EXPECT_TRUE(PlayLevelToItsEnd(*rt, 150));
    EXPECT_EQ(watch.seen.size(), 17u);
    EXPECT_TRUE(watch.sunk.empty()) << watch.sunk.size() << " of " << watch.seen.size() << " containers sank unpaid";
    EXPECT_GE(Main::Services::GetFloat("HighScore", 0), 10) << "the first row's middle capsule fell before the runner";
}

}  // namespace
