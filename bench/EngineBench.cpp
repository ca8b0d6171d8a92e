#include <benchmark/benchmark.h>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class Spinner : public Component {
public:
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// Cost of the Update phase with 10,000 components that have Update.
void BM_Update10kComponents(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    for (int i = 0; i < 10000; ++i) s.CreateObject("S").AddComponent<Spinner>();
    rt.Step(0.016f);
    for (auto _ : state) s.RunUpdate();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Update10kComponents);

// A whole frame of a scene of 10,000 objects, one in ten with an updating component.
void BM_Frame10kObjects(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    GameObject* parent = nullptr;
    for (int i = 0; i < 10000; ++i) {
        GameObject& go = s.CreateObject("O", (i % 10 && parent) ? &parent->GetTransform() : nullptr);
        if (i % 10 == 0) {
            parent = &go;
            go.AddComponent<Spinner>();
        }
    }
    for (auto _ : state) rt.Step(1.0f / 60.0f);
}
BENCHMARK(BM_Frame10kObjects);

}  // namespace

namespace {

// A root with a child, both with a hook the scene keeps in its call lists and
// one field, like the tags and cracks the game throws away by the hundred.
class Shard : public Component {
public:
    Ref<Transform> anchorPoint;
    void Update() override {}
    void OnDestroy() override { anchorPoint.Reset(); }
};

// Destroying n roots (each with one child) in one frame: the cost should grow
// with n, not with n squared. Building the roots is not timed.
void BM_DestroyRoots(benchmark::State& state) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    const int n = static_cast<int>(state.range(0));
    s.CreateObject("Level");  // a root that stays, so the list never empties
    std::vector<GameObject*> made;
    made.reserve(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        made.clear();
        for (int i = 0; i < n; ++i) {
            GameObject& go = s.CreateObject("Shard");
            GameObject& child = s.CreateObject("Glint", &go.GetTransform());
            go.AddComponent<Shard>().anchorPoint = Ref<Transform>(child.GetTransform());
            child.AddComponent<Shard>();
            made.push_back(&go);
        }
        s.RunUpdate();
        state.ResumeTiming();
        for (GameObject* go : made) s.Destroy(*go);
        s.FlushDestroyed();
        s.RunUpdate();  // the frame after: the call lists close their gaps
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
}
BENCHMARK(BM_DestroyRoots)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
