#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "game/Game.h"

using namespace engine;

namespace {

GameObject& MakeBox(Scene& s, Vector3 pos, Vector3 size, bool trigger) {
    GameObject& go = s.CreateObject("Box");
    go.GetTransform().SetPosition(pos);
    auto& b = go.AddComponent<BoxCollider>();
    b.size = size;
    b.isTrigger = trigger;
    return go;
}

// 500 dynamic crates dropped on a ground among 300 trigger volumes, measured
// once they have come to rest.
void BM_Step500BodiesAnd300Triggers(benchmark::State& state) {
    Runtime rt;
    InstallSubsystems(rt);
    Scene& s = rt.ActiveScene();
    PhysicsWorld& world = *rt.Get<PhysicsWorld>();
    MakeBox(s, {0, -0.5f, 0}, {200, 1, 200}, false);
    for (int i = 0; i < 500; ++i) {
        GameObject& go = MakeBox(s, {(i % 25) * 3.0f - 36, 0.5f + (i / 250) * 1.5f, ((i / 25) % 10) * 3.0f}, {1, 1, 1},
                                 false);
        go.AddComponent<Rigidbody>();
    }
    for (int i = 0; i < 300; ++i) MakeBox(s, {(i % 30) * 3.0f - 45 + 1.5f, 1, (i / 30) * 3.0f + 1.5f}, {2, 2, 2}, true);
    for (int i = 0; i < 400; ++i) world.FixedStep(0.02f);
    for (auto _ : state) world.FixedStep(0.02f);
}
BENCHMARK(BM_Step500BodiesAnd300Triggers)->Unit(benchmark::kMicrosecond);

// The same crates while they all still move (dropped from a height).
void BM_Step500AwakeBodies(benchmark::State& state) {
    Runtime rt;
    InstallSubsystems(rt);
    Scene& s = rt.ActiveScene();
    PhysicsWorld& world = *rt.Get<PhysicsWorld>();
    MakeBox(s, {0, -0.5f, 0}, {200, 1, 200}, false);
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 500; ++i) {
        GameObject& go = MakeBox(s, {(i % 25) * 3.0f - 36, 5, (i / 25) * 3.0f}, {1, 1, 1}, false);
        bodies.push_back(&go.AddComponent<Rigidbody>());
    }
    for (int i = 0; i < 300; ++i) MakeBox(s, {(i % 30) * 3.0f - 45 + 1.5f, 1, (i / 30) * 3.0f + 1.5f}, {2, 2, 2}, true);
    int n = 0;
    for (auto _ : state) {
        if (++n % 50 == 0) {
            state.PauseTiming();
            for (Rigidbody* b : bodies) b->SetVelocity({0, 6, 0});
            state.ResumeTiming();
        }
        world.FixedStep(0.02f);
    }
}
BENCHMARK(BM_Step500AwakeBodies)->Unit(benchmark::kMicrosecond);

// A runner level: a ground and 500 static props along the track, 200 trigger
// volumes (cards, gates, containers), and 30 kinematic bombs and enemies moving
// every step, some of them through the triggers.
void BM_StepRunnerScene(benchmark::State& state) {
    Runtime rt;
    InstallSubsystems(rt);
    Scene& s = rt.ActiveScene();
    PhysicsWorld& world = *rt.Get<PhysicsWorld>();
    Random::Seed(7);
    MakeBox(s, {0, -0.5f, 250}, {8, 1, 520}, false);
    for (int i = 0; i < 499; ++i)
        MakeBox(s, {(i % 2 ? 5.0f : -5.0f), 1, i * 1.0f}, {1, 2, 0.8f}, false);
    for (int i = 0; i < 200; ++i) MakeBox(s, {Random::Range(-3.0f, 3.0f), 1, i * 2.5f}, {1.5f, 2, 1}, true);
    std::vector<Transform*> movers;
    for (int i = 0; i < 30; ++i) {
        GameObject& go = s.CreateObject("Bomb");
        go.GetTransform().SetPosition({(i % 6) - 2.5f, 1, i * 15.0f});
        go.AddComponent<SphereCollider>().isTrigger = true;
        go.AddComponent<Rigidbody>().isKinematic = true;
        movers.push_back(&go.GetTransform());
    }
    for (int i = 0; i < 10; ++i) world.FixedStep(0.02f);
    for (auto _ : state) {
        for (Transform* t : movers) {
            Vector3 p = t->Position();
            p.z = p.z > 500 ? 0 : p.z + 0.2f;
            t->SetPosition(p);
        }
        world.FixedStep(0.02f);
    }
}
BENCHMARK(BM_StepRunnerScene)->Unit(benchmark::kMicrosecond);

// The runner track scene with 20 of the shipped enemies felled at once in the
// middle of it: their 140 limbs, tied by 120 joints, thrown up as by a blast
// and tumbling down onto the road; thrown again every 2.5 s, as long as a
// fallen enemy lasts.
void BM_Step20RagdollsSettling(benchmark::State& state) {
    Runtime rt;
    InstallSubsystems(rt);
    RegisterEngineComponents();
    Tessarin::RegisterGameTypes();
    Scene& s = rt.ActiveScene();
    PhysicsWorld& world = *rt.Get<PhysicsWorld>();
    Random::Seed(7);
    // The road and the ground beside it, as wide as a level's (7 + 2 x 11): a fallen figure lands on it.
    MakeBox(s, {0, -0.5f, 250}, {29, 1, 520}, false);
    for (int i = 0; i < 499; ++i) MakeBox(s, {(i % 2 ? 5.0f : -5.0f), 1, i * 1.0f}, {1, 2, 0.8f}, false);
    for (int i = 0; i < 200; ++i) MakeBox(s, {Random::Range(-3.0f, 3.0f), 1, i * 2.5f}, {1.5f, 2, 1}, true);
    std::vector<Rigidbody*> limbs;
    for (int i = 0; i < 20; ++i) {
        GameObject* enemy = Assets::Instantiate("Templates/Targets/Enemy");
        if (!enemy) {
            state.SkipWithError(Assets::LastError().c_str());
            return;
        }
        // The figure alone: the enemy's own behaviour needs the game's managers.
        for (auto* c : enemy->GetComponents<Component>())
            if (c != &enemy->GetTransform()) s.DestroyImmediate(*c);
        enemy->GetTransform().SetPosition({(i % 4) * 1.6f - 2.4f, 0, 240 + (i / 4) * 2.5f});
        for (auto* b : enemy->GetComponentsInChildren<Rigidbody>()) limbs.push_back(b);
    }
    auto blast = [&] {
        for (Rigidbody* b : limbs) {
            b->SetKinematic(false);
            for (auto* c : b->GetGameObject().GetComponents<Collider>()) c->SetEnabled(true);
            b->AddImpulse(Vector3{Random::Range(-0.3f, 0.3f), 1, Random::Range(-0.3f, 0.3f)} * 25.0f);
        }
    };
    world.FixedStep(0.02f);
    blast();
    int n = 0;
    double asleep = 0;  // limbs lying asleep when the figures are thrown again, summed over the throws
    int throws = 0;
    for (auto _ : state) {
        if (++n % 125 == 0) {
            state.PauseTiming();
            for (Rigidbody* b : limbs) asleep += b->IsSleeping();
            ++throws;
            blast();
            state.ResumeTiming();
        }
        world.FixedStep(0.02f);
    }
    // How well the figures settle: the share of limbs asleep at the end of each 2.5 s.
    if (throws) state.counters["asleepAtThrow"] = asleep / (throws * double(limbs.size()));
}
BENCHMARK(BM_Step20RagdollsSettling)->Unit(benchmark::kMicrosecond);

// Resting static colliders (crates and props far and near) beside a few
// kinematic bodies moved by game code every step: only what moved is synced,
// so a step should cost about the same with 0, 1,000 or 4,000 resting ones.
void BM_StepRestingColliders(benchmark::State& state) {
    Runtime rt;
    InstallSubsystems(rt);
    Scene& s = rt.ActiveScene();
    PhysicsWorld& world = *rt.Get<PhysicsWorld>();
    MakeBox(s, {0, -0.5f, 0}, {20, 1, 20}, false);
    for (int i = 0; i < state.range(0); ++i)
        MakeBox(s, {(i % 20) * 3.0f - 30, 0.5f, 30.0f + (i / 20) * 3.0f}, {1, 1, 1}, i % 4 == 0);
    std::vector<Transform*> movers;
    for (int i = 0; i < 5; ++i) {
        GameObject& go = MakeBox(s, {i * 2.0f - 4, 0.5f, 0}, {1, 1, 1}, true);
        go.AddComponent<Rigidbody>().isKinematic = true;
        movers.push_back(&go.GetTransform());
    }
    for (int i = 0; i < 10; ++i) world.FixedStep(0.02f);
    int n = 0;
    for (auto _ : state) {
        float z = (++n % 100) * 0.1f - 5;
        for (Transform* t : movers) t->SetPosition({t->Position().x, 0.5f, z});
        world.FixedStep(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(world.ProxyCount());
}
BENCHMARK(BM_StepRestingColliders)->Arg(0)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
