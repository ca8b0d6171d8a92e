#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "bench/BenchWindow.h"
#include "engine/backend/Window.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"

using namespace engine;

namespace {

// The first shipped level as a player sees it: the game scene with its HUD,
// a few seconds into the run (bombs in the air, crates ahead), stepped and drawn
// at 720×1280 and waited for each frame. Run with LP_NUM_THREADS=2 for a 2-core machine.
void BM_RenderLevelView(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    auto data = std::filesystem::temp_directory_path() / ("bombtrail-levelview-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Settings::Close();
    DataFolder::Set(data);
    constexpr int W = 720, H = 1280;
    Screen::SetSize(W, H);
    {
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
        SceneRenderer renderer;
        RenderTarget target(W, H);
        for (auto _ : state) {
            rt.Step(1.0f / 60.0f);
            target.Bind();
            renderer.Render(rt.ActiveScene(), W, H);
            glFinish();
        }
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["objects"] = renderer.Stats().objects;
        state.counters["draws"] = renderer.Stats().drawCalls;
    }
    Settings::Close();
    DataFolder::Clear();
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_RenderLevelView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
