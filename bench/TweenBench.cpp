#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // malloc/free behind the counting operator new
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tweens.h"

// Every heap allocation of this program is counted, so the benchmarks can say
// how many a started tween costs.
namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One frame of 64,000 running float tweens (over 1,024 target objects).
void BM_TweenFrame64kFloats(benchmark::State& state) {
    Runtime rt;
    auto& tweens = rt.AddSubsystem<TweenManager>();
    constexpr int kCount = 64000;
    std::vector<GameObject*> targets;
    for (int i = 0; i < 1024; ++i) targets.push_back(&rt.ActiveScene().CreateObject("T"));
    std::vector<float> values(kCount, 0.0f);
    for (int i = 0; i < kCount; ++i) {
        float* v = &values[static_cast<size_t>(i)];
        Tweens::To(*targets[static_cast<size_t>(i) % targets.size()], [v] { return *v; }, [v](float x) { *v = x; },
                   1.0f, 2.0f + static_cast<float>(i % 7))
            .SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) {
        tweens.AfterUpdate(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["tweens"] = kCount;
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenFrame64kFloats)->Unit(benchmark::kMicrosecond);

// One frame of 10,000 running local-position tweens, each on its own object.
void BM_TweenFrame10kPositions(benchmark::State& state) {
    Runtime rt;
    auto& tweens = rt.AddSubsystem<TweenManager>();
    constexpr int kCount = 10000;
    for (int i = 0; i < kCount; ++i) {
        Transform& t = rt.ActiveScene().CreateObject("T").GetTransform();
        Tweens::MoveLocal(t, {static_cast<float>(i % 10), 1, 5}, 1.5f).SetLoops(-1, LoopType::Yoyo);
    }
    for (auto _ : state) tweens.AfterUpdate(kFrame);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_TweenFrame10kPositions)->Unit(benchmark::kMicrosecond);

// Starting a tween the way the game does (through the facade, with an easing,
// a delay and a completion capturing two pointers), on a warm manager; reports
// the heap allocations per started tween.
void BM_TweenStart(benchmark::State& state) {
    Runtime rt;
    auto& tweens = rt.AddSubsystem<TweenManager>();
    Transform& t = rt.ActiveScene().CreateObject("Bomb").GetTransform();
    constexpr int kBatch = 1000;
    tweens.Reserve(kBatch);
    int completed = 0;
    long long counted = 0, started = 0;
    for (auto _ : state) {
        long long before = allocations.load(std::memory_order_relaxed);
        for (int i = 0; i < kBatch; ++i) {
            Tweens::MoveLocal(t, {0, 0, 1}, 0.5f)
                .SetEase(Ease::OutBack)
                .SetDelay(0.1f)
                .OnComplete([&completed, &t] { completed += t.LocalPosition().z > 0; });
        }
        counted += allocations.load(std::memory_order_relaxed) - before;
        started += kBatch;
        state.PauseTiming();
        tweens.Kill(t);
        tweens.AfterUpdate(kFrame);  // frees the records
        state.ResumeTiming();
    }
    state.counters["allocs_per_tween"] = static_cast<double>(counted) / static_cast<double>(started);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_TweenStart)->Unit(benchmark::kMicrosecond);

}  // namespace
