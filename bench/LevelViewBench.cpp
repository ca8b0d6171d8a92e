#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "bench/BenchWindow.h"
#include "engine/backend/Window.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Registry.h"
#include "engine/run/FrameInput.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"

using namespace engine;

namespace {

constexpr int W = 720, H = 1280;

// A data folder of its own for one benchmark, removed when it ends.
class BenchDataFolder {
public:
    BenchDataFolder() : path(std::filesystem::temp_directory_path() / ("bombtrail-levelview-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
        Settings::Close();
        DataFolder::Set(path);
    }
    ~BenchDataFolder() {
        Settings::Close();
        DataFolder::Clear();
        std::filesystem::remove_all(path);
    }

private:
    std::filesystem::path path;
};

// Steps and draws every iteration, waited for each frame.
template <class StepFn>
void DrawEachFrame(benchmark::State& state, Runtime& rt, StepFn step, float viewScale = 1.0f) {
    SceneRenderer renderer;
    renderer.SetViewScale(viewScale);
    RenderTarget target(W, H);
    // The software driver bins the frame's triangles on this thread during Render and rasterises
    // them on its own threads at glFinish, one after the other: the split shows which side to cut.
    using Clock = std::chrono::steady_clock;
    Clock::duration stepping{}, submitting{}, rastering{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        step();
        auto t1 = Clock::now();
        target.Bind();
        renderer.Render(rt.ActiveScene(), W, H);
        auto t2 = Clock::now();
        glFinish();
        auto t3 = Clock::now();
        stepping += t1 - t0;
        submitting += t2 - t1;
        rastering += t3 - t2;
    }
    auto perFrameMs = [&state](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["stepMs"] = perFrameMs(stepping);
    state.counters["submitMs"] = perFrameMs(submitting);
    state.counters["rasterMs"] = perFrameMs(rastering);
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = renderer.Stats().objects;
    state.counters["draws"] = renderer.Stats().drawCalls;
    state.counters["renderers"] = static_cast<double>(LiveList<MeshRenderer>::Items().size());
}

// The first shipped level as a player sees it: the game scene with its HUD,
// a few seconds into the run (bombs in the air, crates ahead), stepped and drawn
// at 720×1280 and waited for each frame. Run with LP_NUM_THREADS=2 for a 2-core machine.
void BM_RenderLevelView(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    BenchDataFolder data;
    Screen::SetSize(W, H);
    Runtime rt;
    InstallSubsystems(rt);
    Tessarin::RegisterGame(rt);
    rt.LoadSceneNow(1);
    rt.Step(1.0f / 60.0f);
    if (!Tessarin::Main::CORE::LEVELMANAGER) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    Tessarin::Main::CORE::LEVELMANAGER->StartGame();
    for (int i = 0; i < 6 * 60; ++i) rt.Step(1.0f / 60.0f);
    DrawEachFrame(state, rt, [&rt] { rt.Step(1.0f / 60.0f); });
}
BENCHMARK(BM_RenderLevelView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// A shipped level (range 0) played by the built-in player, as a returning
// player meets it (tutorials behind them), from a moment of the run (range 1,
// seconds of game clock) on: it keeps playing while each frame is stepped and
// drawn at 720×1280. Level 2 has the most objects of the ten (about 930
// renderers alive at its start); 4 s is its start, 50 s the middle (after the
// card phase) and 100 s the finish zone.
void RenderLevelMoment(benchmark::State& state, float viewScale) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    BenchDataFolder data;
    Screen::SetSize(W, H);
    const int level = static_cast<int>(state.range(0));
    Tessarin::Main::Services::SetInt("LastLevel", level);
    for (const char* key : {"TutorialFinished", "IsTutorialFinished", "IsSwitchTutorialFinished"})
        Tessarin::Main::Services::SetInt(key, 1);
    Runtime rt;
    InstallSubsystems(rt);
    Tessarin::RegisterGame(rt);
    rt.LoadSceneNow(1);
    Tessarin::AutoPlayer player;
    auto step = [&rt, &player] {
        player.Feed(rt);
        FrameInput f;
        if (auto* input = rt.Get<Input>()) f.input = input->Pending();
        StepWithInput(rt, f);
    };
    const double at = static_cast<double>(state.range(1));
    while (rt.Time().time < at) step();
    DrawEachFrame(state, rt, step, viewScale);
}

void BM_RenderLevelMoment(benchmark::State& state) { RenderLevelMoment(state, 1.0f); }
BENCHMARK(BM_RenderLevelMoment)
    ->ArgNames({"level", "at"})
    ->Args({2, 4})
    ->Args({2, 50})
    ->Args({2, 100})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2);

// The same moments with the 3D view drawn into fewer pixels (range 2: its share of the width and
// height in percent) and stretched to the frame, the HUD at full size: what a dynamic resolution
// (`--dynamic-resolution`) buys when frames run late.
void BM_RenderScaledLevelMoment(benchmark::State& state) {
    RenderLevelMoment(state, static_cast<float>(state.range(2)) / 100.0f);
}
BENCHMARK(BM_RenderScaledLevelMoment)
    ->ArgNames({"level", "at", "percent"})
    ->ArgsProduct({{2}, {4, 50, 100}, {75, 50}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2);

}  // namespace
