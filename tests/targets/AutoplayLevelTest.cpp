#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/run/FrameInput.h"
#include "engine/run/RunReport.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"
#include "game/targets/TargetHolder.h"
#include "tests/game/GameTestServices.h"
#include "game/player/PlayerController.h"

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
    EXPECT_NEAR(PlayerController::Instance->GetTransform().Position().z, 29.4f, 0.6f) << "stopped at the first row";
    for (auto& c : TargetHolder::Instance->containers)
        ADD_FAILURE() << "still registered: " << (c ? c->GetGameObject().Name() + " at z " + std::to_string(c->Position().z) : "dead");
}

// What the built-in player feeds the input module is what a recording holds,
// and replaying it plays the same run from what the recorded run started
// with, whatever the player has stored since, without touching it.
TEST_F(AutoplayLevelTest, TheBuiltInPlayersRunIsRecordedAndReplaysToTheSameReport) {
    auto file = (fs::temp_directory_path() / ("autoplay-record-" + std::to_string(::getpid()) + ".jsonl")).string();
    nlohmann::json played;
    uint64_t frames = 0;
    {
        Main::Services::SetInt("Money", 480);  // saved from earlier play
        Main::Services::SetFloat("INCOME", 1.5f);
        Runtime rt;
        InstallSubsystems(rt);
        RegisterGame(rt);
        Random::Seed(5);
        rt.LoadSceneNow(1);
        RecordHeader header{5, 1, 720, 1280};
        CaptureStoredState(header);
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, header, error)) << error;
        EXPECT_TRUE(PlayLevelToItsEnd(rt, 60, [&](const FrameInput& f) {
            recorder.Write(f);
            StepWithInput(rt, f);
        }));
        recorder.Close();
        played = RunReport::Build(rt, 0);
        frames = rt.Time().frameCount;
    }
    EXPECT_GT(played["money"].get<int>(), 480 + 30) << "the level reward times the stored income";
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    EXPECT_EQ(replay.Frames().size(), frames) << "every frame, the settling ones after the win too";
    Main::CORE::Clear();
    // The player has played on since: the replay neither reads nor changes that.
    Main::Services::SetInt("LastLevel", 2);
    Main::Services::SetInt("Money", 7);
    {
        ReplayDataFolder start(replay.Header());
        Runtime rt;
        InstallSubsystems(rt);
        RegisterGame(rt);
        Random::Seed(replay.Header().seed);
        rt.LoadSceneNow(replay.Header().scene);
        for (const FrameInput& f : replay.Frames()) StepWithInput(rt, f);
        EXPECT_EQ(RunReport::Build(rt, 0), played);
    }
    Main::CORE::Clear();
    EXPECT_EQ(Main::Services::GetInt("LastLevel", 0), 2);
    EXPECT_EQ(Main::Services::GetInt("Money", 0), 7);
    EXPECT_EQ(played["state"], "Win");
    fs::remove(file);
}

}  // namespace
