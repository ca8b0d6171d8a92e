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
