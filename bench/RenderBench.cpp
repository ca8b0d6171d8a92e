/*
 * Measures the cost of a whole frame, simulation and drawing together, on a scene built in code
 * rather than loaded from content. Setup places a camera, a light, a grid of meshes and five
 * particle emitters, then steps the runtime until the emitters are steady. Each timed iteration
 * steps the same runtime, binds the offscreen target, renders the scene into it and waits for GL
 * to finish.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/RenderTarget.h"
#include "engine/backend/SceneRenderer.h"
#include "bench/BenchWindow.h"
#include "engine/backend/Window.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// A level-like view: 2,000 lit objects of mixed shapes and colours spread down
// the track, 500 particles alive, drawn at 720×1280 and waited for each frame.
// Run with LP_NUM_THREADS=2 to see a 2-core phone-class machine.
void BM_Render2000LitObjects500Particles(benchmark::State& state) {
    auto window = OpenBenchWindow(state);
    // The window is declared before the runtime, renderer and target, so it is destroyed after
    // them.
    if (!window) return;
    constexpr int W = 720, H = 1280;
    Screen::SetSize(W, H);
    Runtime rt;
    InstallSubsystems(rt);
    Scene& s = rt.ActiveScene();
    GameObject& cam = s.CreateObject("Camera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 8, -8});
    cam.GetTransform().LookAt(Vector3{0, 0, 12});
    s.CreateObject("Sun").AddComponent<Light>().GetTransform().SetEulerAngles({50, -30, 0});

    std::vector<AssetPtr<Material>> paints;
    for (int i = 0; i < 8; ++i) {
        auto m = std::make_shared<Material>();
        m->color = {0.3f + 0.09f * i, 0.8f - 0.07f * i, 0.4f + 0.05f * (i % 3), 1};
        paints.push_back(m);
    }
    // Cube is listed twice, so 800 of the 2,000 objects are cubes and each other shape gets 400.
    const MeshKind kinds[] = {MeshKind::Cube, MeshKind::Cube, MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Capsule};
    for (int i = 0; i < 2000; ++i) {
        GameObject& go = s.CreateObject("Object");
        // Rows of 20 across the track: x runs from -5.7 to 5.7, and the integer division i / 20
        // gives 100 rows, the last at z = 69.3.
        float x = static_cast<float>(i % 20) * 0.6f - 5.7f, z = static_cast<float>(i / 20) * 0.7f;
        go.GetTransform().SetPosition({x, 0.25f + static_cast<float>(i % 3) * 0.3f, z});
        go.GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = kinds[i % 5];
        // Five shapes and eight paints share no common factor, so every pairing turns up within 40
        // objects.
        r.materials = {paints[static_cast<size_t>(i) % paints.size()]};
    }
    for (int i = 0; i < 5; ++i) {
        GameObject& go = s.CreateObject("Sparks");
        go.GetTransform().SetPosition({static_cast<float>(i) * 2 - 4, 1.5f, 6});
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.bursts.clear();
        ps.looping = true;
        ps.rateOverTime = 100;  // 100 a second, living 1 s: about 100 alive each
        ps.startLifetime = 1;
        ps.randomness = 0;
        ps.Play();
    }
    SceneRenderer renderer;
    RenderTarget target(W, H);
    // 70 steps are about 1.17 s, longer than the 1 s lifetime, so particles are already dying as
    // fast as they are born when timing starts.
    for (int i = 0; i < 70; ++i) rt.Step(1.0f / 60.0f);  // particles reach their steady count
    for (auto _ : state) {
        rt.Step(1.0f / 60.0f);
        target.Bind();
        renderer.Render(s, W, H);
        // Without this wait an iteration could end with its drawing still queued, and the time
        // would miss part of the work.
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["objects"] = renderer.Stats().objects;
    state.counters["particles"] = renderer.Stats().particles;
    state.counters["draws"] = renderer.Stats().drawCalls;
}
// Wall time is used because drawing done on the driver's own threads would not show in this
// thread's CPU time.
BENCHMARK(BM_Render2000LitObjects500Particles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace
