#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// A data folder of the run's own, fresh for each play, so every play starts
// where a new player does and the player's own folder is never touched.
class FreshDataFolder {
public:
    explicit FreshDataFolder(const std::string& name)
        : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        Settings::Close();
        fs::remove_all(path);
        fs::create_directories(path);
        DataFolder::Set(path);
    }
    ~FreshDataFolder() {
        Settings::Close();
        std::error_code ec;
        fs::remove_all(path, ec);
    }

private:
    fs::path path;
};

// A copy of the shipped content whose level `level` is laid `times` times down the
// track: its entries but the rig repeated, each copy 40 units past the one before,
// and the finish past the last copy, so the runner meets copy after copy.
class LongerLevelCopy {
public:
    LongerLevelCopy(int level, int times)
        : shipped(Resources::Root()), copy(fs::temp_directory_path() / ("bombtrail-longer-level-" + std::to_string(::getpid()))) {
        fs::remove_all(copy);
        fs::copy(shipped, copy, fs::copy_options::recursive);
        fs::path file = copy / "Levels" / ("Level " + std::to_string(level) + ".json");
        nlohmann::json data = nlohmann::json::parse(std::ifstream(file));
        auto& entries = data["fields"]["levelObjects"];
        nlohmann::json longer = entries;
        double span = 0;
        for (const auto& e : entries) span = std::max(span, e["RootTransfrom"]["LocalPosition"]["z"].get<double>());
        for (int k = 1; k < times; ++k)
            for (auto e : entries) {
                const std::string name = e["Object"].get<std::string>();
                if (name.ends_with("/Rig") || name.ends_with("/FinishZone")) continue;
                e["RootTransfrom"]["LocalPosition"]["z"] = e["RootTransfrom"]["LocalPosition"]["z"].get<double>() + k * (span + 40);
                longer.push_back(e);
            }
        for (auto& e : longer)
            if (e["Object"].get<std::string>().ends_with("/FinishZone"))
                e["RootTransfrom"]["LocalPosition"]["z"] =
                    e["RootTransfrom"]["LocalPosition"]["z"].get<double>() + (times - 1) * (span + 40);
        entries = longer;
        count = entries.size();
        std::ofstream(file) << data.dump();
        Resources::SetRoot(copy);
    }
    ~LongerLevelCopy() {
        Resources::SetRoot(shipped);
        std::error_code ec;
        fs::remove_all(copy, ec);
    }
    LongerLevelCopy(const LongerLevelCopy&) = delete;
    LongerLevelCopy& operator=(const LongerLevelCopy&) = delete;
    size_t count = 0;

private:
    fs::path shipped, copy;
};

// One whole level played by the built-in player, from a new player's data folder
// with the seed 7: the loading is not timed, every frame after it is (the player's
// choice of input, the frame itself), until the level is won or lost and settled.
struct Played {
    double seconds = 0;
    uint64_t frames = 0;
    bool won = false;
};

// With `maxSeconds`, the play stops after that much game clock, won or not.
Played PlayLevel(int level, double maxSeconds = 600) {
    Tessarin::Main::CORE::Clear();
    Tessarin::Main::RunTally::Reset();
    Assets::UnloadAll();
    FreshDataFolder data("bombtrail-levelbench");
    Tessarin::Main::Services::SetInt("LastLevel", level);
    Screen::SetSize(720, 1280);
    Random::Seed(7);
    Played out;
    {
        Runtime rt;
        InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        uint64_t first = rt.Time().frameCount;
        auto start = std::chrono::steady_clock::now();
        out.won = Tessarin::PlayLevelToItsEnd(rt, maxSeconds, [&](const FrameInput& f) {
            FrameInput frame = f;
            frame.dt = Frame;
            StepWithInput(rt, frame);
        });
        out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        out.frames = rt.Time().frameCount - first;
    }
    Tessarin::Main::CORE::Clear();
    Assets::UnloadAll();
    return out;
}

// The time shown is per 1/60 s frame (manual time: a play's frames' time over its frame count).
void Report(benchmark::State& state, const Played& p) {
    state.SetIterationTime(p.frames ? p.seconds / static_cast<double>(p.frames) : 0);
    state.counters["frames"] = static_cast<double>(p.frames);
    state.counters["won"] = p.won ? 1 : 0;
}

void BM_PlayLevel(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    for (auto _ : state) Report(state, PlayLevel(level));
}
BENCHMARK(BM_PlayLevel)->Arg(0)->Arg(9)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Level 0 laid eight times down the track, played from the same start for as many
// frames as level 0 itself takes: the same run with eight times the level around it.
void BM_PlayLevelEightTimesTheEntries(benchmark::State& state) {
    double seconds = static_cast<double>(PlayLevel(0).frames) * Frame;
    LongerLevelCopy longer(0, 8);
    for (auto _ : state) Report(state, PlayLevel(0, seconds));
    state.counters["entries"] = static_cast<double>(longer.count);
}
BENCHMARK(BM_PlayLevelEightTimesTheEntries)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
