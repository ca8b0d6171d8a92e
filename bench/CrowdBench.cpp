#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"
#include "engine/Engine.h"
#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Game.h"
#include "game/player/CrowdController.h"

using namespace engine;
using Tessarin::Tools::Player::CrowdController;

namespace {

constexpr int CrowdScene = 3;

// The shipped crowd sample, grown to its hundred runners and settled.
CrowdController* LoadCrowd(Runtime& rt, benchmark::State& state) {
    Screen::SetSize(720, 1280);
    Random::Seed(3);
    InstallSubsystems(rt);
    Tessarin::RegisterGame(rt);
    rt.LoadSceneNow(CrowdScene);
    for (int i = 0; i < 3 * 60; ++i) rt.Step(1.0f / 60.0f);
    auto* crowd = rt.ActiveScene().FindObjectOfType<CrowdController>();
    if (!crowd || crowd->playerList.size() != 100) state.SkipWithError("the crowd sample did not grow to 100 runners");
    return crowd;
}

// One physics step of the hundred runners while the crowd is steered from
// side to side (so they keep jostling), with the crowd's pull on every body.
void BM_CrowdStep100Members(benchmark::State& state) {
    Runtime rt;
    CrowdController* crowd = LoadCrowd(rt, state);
    if (!crowd) return;
    PhysicsWorld& world = *rt.Get<PhysicsWorld>();
    int n = 0;
    for (auto _ : state) {
        if (++n % 60 == 0) crowd->center->SetLocalPosition({(n / 60) % 2 ? 1.0f : -1.0f, 0, 0});
        crowd->MovePlayers();
        world.FixedStep(1.0f / 60.0f);
    }
    state.counters["bodies"] = static_cast<double>(crowd->playerList.size());
}
BENCHMARK(BM_CrowdStep100Members)->Unit(benchmark::kMicrosecond);

// The crowd sample as a player sees it, stepped and drawn at 720×1280 and
// waited for each frame, the crowd steered from side to side. Run with
// LP_NUM_THREADS=2 for a 2-core machine.
void BM_RenderCrowdView(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    if (!window) return;
    Runtime rt;
    CrowdController* crowd = LoadCrowd(rt, state);
    if (!crowd) return;
    SceneRenderer renderer;
    RenderTarget target(720, 1280);
    int n = 0;
    for (auto _ : state) {
        if (++n % 60 == 0) crowd->center->SetLocalPosition({(n / 60) % 2 ? 1.0f : -1.0f, 0, 0});
        rt.Step(1.0f / 60.0f);
        target.Bind();
        renderer.Render(rt.ActiveScene(), 720, 1280);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = renderer.Stats().drawCalls;
    Assets::UnloadAll();
}
BENCHMARK(BM_RenderCrowdView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
