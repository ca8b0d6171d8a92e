#include <benchmark/benchmark.h>
#include <unistd.h>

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

// A copy of the shipped content whose first level is the shipped one with
// crates added until it has `entries` entries, spread over the road and the
// ground beside it for two kilometres; the game reads the copy while this lives.
class BigLevel {
public:
    explicit BigLevel(int entries)
        : shipped(Resources::Root()),
          copy(std::filesystem::temp_directory_path() /
               ("bombtrail-biglevel-" + std::to_string(entries) + "-" + std::to_string(::getpid()))),
          data(copy.string() + "-data") {
        std::filesystem::remove_all(copy);
        std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
        auto path = copy / "Levels" / "Level 0.json";
        nlohmann::json level = nlohmann::json::parse(std::ifstream(path));
        auto& objects = level["fields"]["levelObjects"];
        nlohmann::json crate;
        for (auto& e : objects)
            if (e["Object"] == "Templates/Targets/SmallCrate") crate = e;
        for (int i = 0; static_cast<int>(objects.size()) < entries; ++i) {
            nlohmann::json e = crate;
            e["RootTransfrom"]["LocalPosition"] = {{"x", (i % 7) * 3.0f - 9.0f}, {"y", 0}, {"z", 20.0f + i * 2000.0f / entries}};
            objects.push_back(e);
        }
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

// Level 0 grown to the given number of entries with crates: loading the game
// scene with it and its first frame, each iteration in a fresh runtime.
void BM_LoadBigLevel(benchmark::State& state) {
    BigLevel level(static_cast<int>(state.range(0)));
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
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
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

// The same levels played: one 1/60 s frame of the run a few seconds after the
// start (43 entries is the shipped level 0).
void BM_BigLevelFrame(benchmark::State& state) {
    BigLevel level(static_cast<int>(state.range(0)));
    Runtime rt;
    if (!LoadGame(rt)) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    Tessarin::Main::CORE::LEVELMANAGER->StartGame();
    for (int i = 0; i < 3 * 60; ++i) rt.Step(Frame);
    for (auto _ : state) rt.Step(Frame);
}
BENCHMARK(BM_BigLevelFrame)->Arg(43)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
