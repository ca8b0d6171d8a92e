#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"

using namespace engine;

namespace {

// How the first level is grown: crates packed over two kilometres of road and
// the ground beside it, or the whole level repeated down the track at its own
// density (one rig, one transition zone), the finish moved past the last copy.
enum class Layout { Crates, Repeats };

// The shipped level 0 grown to `entries` entries in the given layout.
void Grow(nlohmann::json& objects, int entries, Layout layout) {
    if (layout == Layout::Crates) {
        nlohmann::json crate;
        for (auto& e : objects)
            if (e["Object"] == "Templates/Targets/SmallCrate") crate = e;
        for (int i = 0; static_cast<int>(objects.size()) < entries; ++i) {
            nlohmann::json e = crate;
            e["RootTransfrom"]["LocalPosition"] = {{"x", (i % 7) * 3.0f - 9.0f}, {"y", 0}, {"z", 20.0f + i * 2000.0f / entries}};
            objects.push_back(e);
        }
        return;
    }
    nlohmann::json once = objects, finish;
    double span = 0;
    for (const auto& e : once) span = std::max(span, e["RootTransfrom"]["LocalPosition"]["z"].get<double>());
    for (int k = 1; static_cast<int>(objects.size()) < entries; ++k)
        for (auto e : once) {
            const std::string name = e["Object"].get<std::string>();
            if (name.ends_with("/Rig") || name.ends_with("/TransitionZone")) continue;
            auto& z = e["RootTransfrom"]["LocalPosition"]["z"];
            z = z.get<double>() + k * (span + 40);
            if (name.ends_with("/FinishZone")) finish = e;
            else objects.push_back(e);
        }
    for (auto& e : objects)
        if (e["Object"].get<std::string>().ends_with("/FinishZone")) e = finish;
}

// A copy of the shipped content whose first level is the shipped one grown to
// `entries` entries; the game reads the copy while this lives.
class BigLevel {
public:
    // `wakeDistance` is the level file's (0: every entry awake once made).
    explicit BigLevel(int entries, Layout layout = Layout::Crates, int wakeDistance = 0)
        : shipped(Resources::Root()),
          copy(std::filesystem::temp_directory_path() /
               ("bombtrail-biglevel-" + std::to_string(entries) + "-" + std::to_string(::getpid()))),
          data(copy.string() + "-data") {
        std::filesystem::remove_all(copy);
        std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
        auto path = copy / "Levels" / "Level 0.json";
        nlohmann::json level = nlohmann::json::parse(std::ifstream(path));
        Grow(level["fields"]["levelObjects"], entries, layout);
        if (wakeDistance) level["fields"]["wakeDistance"] = wakeDistance;
        std::ofstream(path) << level.dump();
        Resources::SetRoot(copy);
        AssetDatabase::Instance().UnloadAll();
        std::filesystem::create_directories(data);
        Settings::Close();
        DataFolder::Set(data);
    }
    ~BigLevel() {
        Settings::Close();
        DataFolder::Clear();
        Resources::SetRoot(shipped);
        AssetDatabase::Instance().UnloadAll();
        std::error_code ec;
        std::filesystem::remove_all(copy, ec);
        std::filesystem::remove_all(data, ec);
    }
    BigLevel(const BigLevel&) = delete;
    BigLevel& operator=(const BigLevel&) = delete;

private:
    std::filesystem::path shipped, copy, data;
};

constexpr float Frame = 1.0f / 60.0f;

// Loads the game scene with the level and runs its first frame; false when the game did not come up.
bool LoadGame(Runtime& rt) {
    Screen::SetSize(720, 1280);
    InstallSubsystems(rt);
    Tessarin::RegisterGame(rt);
    rt.LoadSceneNow(1);
    rt.Step(Frame);
    return Tessarin::Main::CORE::LEVELMANAGER != nullptr;
}

// Loading the game scene with level 0 grown as `layout` says, and its first
// frame, each iteration in a fresh runtime.
void TimeLoads(benchmark::State& state, Layout layout, int wakeDistance = 0) {
    BigLevel level(static_cast<int>(state.range(0)), layout, wakeDistance);
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            Runtime rt;
            if (!LoadGame(rt)) {
                state.SkipWithError("the game scene did not load");
                return;
            }
            state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            state.counters["colliders"] = static_cast<double>(rt.Get<PhysicsWorld>()->ProxyCount());
            state.counters["objects"] = static_cast<double>(rt.ActiveScene().ObjectCount());
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

// One 1/60 s frame of the run a few seconds after the start of level 0 grown as `layout` says.
void TimeFrames(benchmark::State& state, Layout layout, int wakeDistance = 0) {
    BigLevel level(static_cast<int>(state.range(0)), layout, wakeDistance);
    Runtime rt;
    if (!LoadGame(rt)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    Tessarin::Main::CORE::LEVELMANAGER->StartGame();
    for (int i = 0; i < 3 * 60; ++i) rt.Step(Frame);
    for (auto _ : state) rt.Step(Frame);
    // What the last frame carried: physics objects and components called each frame.
    state.counters["colliders"] = static_cast<double>(rt.Get<PhysicsWorld>()->ProxyCount());
    state.counters["updates"] = static_cast<double>(rt.ActiveScene().UpdateListSize());
    state.counters["pairs"] = static_cast<double>(rt.Get<PhysicsWorld>()->ManifoldCount());
}

// Level 0 grown to the given number of entries with crates.
void BM_LoadBigLevel(benchmark::State& state) { TimeLoads(state, Layout::Crates); }
BENCHMARK(BM_LoadBigLevel)->Arg(43)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(1);

// The same levels left: the game scene with the level unloading (every object
// destroyed, leaving the renderers' lists and the physics world), each
// iteration in a fresh runtime.
void BM_UnloadBigLevel(benchmark::State& state) {
    BigLevel level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::chrono::steady_clock::time_point start;
        {
            Runtime rt;
            if (!LoadGame(rt)) {
                state.SkipWithError("the game scene did not load");
                return;
            }
            state.counters["objects"] = static_cast<double>(rt.ActiveScene().ObjectCount());
            start = std::chrono::steady_clock::now();
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}
BENCHMARK(BM_UnloadBigLevel)->Arg(43)->Arg(1000)->Arg(4000)->Arg(10000)->Unit(benchmark::kMillisecond)
    ->UseManualTime()->Iterations(1);

// The same levels played (43 entries: the shipped level 0 and nine crates over
// the 2 km), the second argument the level's wakeDistance: with 40, the crates
// more than 40 units ahead of the runner stand dormant until it (or a bomb
// thrown that far) comes near.
void BM_BigLevelFrame(benchmark::State& state) {
    TimeFrames(state, Layout::Crates, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_BigLevelFrame)->Args({43, 0})->Args({10000, 0})->Args({10000, 40})->Unit(benchmark::kMicrosecond);

// The 10,000-entry level loaded with its far crates made dormant.
void BM_LoadBigLevelDormant(benchmark::State& state) { TimeLoads(state, Layout::Crates, 40); }
BENCHMARK(BM_LoadBigLevelDormant)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Level 0 repeated down the track until it has 10,000 entries: a long level at
// the shipped density, loaded and played.
void BM_LoadLongLevel(benchmark::State& state) { TimeLoads(state, Layout::Repeats); }
BENCHMARK(BM_LoadLongLevel)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_LongLevelFrame(benchmark::State& state) { TimeFrames(state, Layout::Repeats); }
BENCHMARK(BM_LongLevelFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
