/*
 * Advances the game by one frame at a time and swaps scenes between frames. Step updates the clock
 * first, then runs the subsystem hooks and the scene's calls in a fixed order: physics steps,
 * updates, routines and delayed calls, late updates, and last the objects queued for destruction.
 * A load asked for with LoadScene waits until all of that is done. The Time functions read
 * whichever runtime is current, so Step and SwapScene make their own runtime current while they
 * work.
 */
#include "engine/core/Runtime.h"

#include <stdexcept>

#include "engine/core/Log.h"

namespace engine {

namespace {
Runtime* current = nullptr;
}

Runtime::Runtime() : scene(std::make_unique<Scene>(this, "Empty")), previous(current) { current = this; }

Runtime::~Runtime() {
    // Objects go first, while the subsystems they talk to still exist.
    for (auto& s : subsystems) s->SceneUnloading(*scene);
    // Reset by hand because members are destroyed in reverse order of declaration, which would
    // free the subsystems before the scene.
    scene.reset();
    while (!subsystems.empty()) subsystems.pop_back();
    if (current == this) current = previous;
}

Runtime& Runtime::Current() {
    if (!current) throw std::logic_error("no engine runtime exists");
    return *current;
}

Runtime* Runtime::CurrentOrNull() { return current; }

void Runtime::Step(float realSeconds) {
    Runtime* before = current;
    // Hooks call the static helpers, which must reach this runtime even when a newer one exists.
    current = this;

    time.unscaledDeltaTime = realSeconds;
    // With a maximum of 1/3 and a scale of 1, a 0.5 s hitch moves `time` by 0.333 but unscaledTime
    // by the full 0.5.
    float clamped = realSeconds < time.maximumDeltaTime ? realSeconds : time.maximumDeltaTime;
    time.deltaTime = clamped * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += realSeconds;
    ++time.frameCount;

    for (auto& s : subsystems) s->BeginFrame();
    scene->RunPendingStarts();

    fixedAccumulator += time.deltaTime;
    int steps = 0;
    float fixed = time.fixedDeltaTime;
    // The small tolerance keeps rounding from postponing a step that is due. With steps of 0.02, a
    // frame of 0.05 runs two and carries 0.01 over; a frame of 0.333 runs eight, and the 0.173
    // left is dropped below.
    while (fixed > 0 && fixedAccumulator >= fixed - 1e-7 && steps < time.maxFixedStepsPerFrame) {
        fixedAccumulator -= fixed;
        time.fixedTime += fixed;
        time.inFixedStep = true;
        scene->RunFixedUpdate();
        for (auto& s : subsystems) s->FixedStep(fixed);
        scene->RunPendingStarts();
        ++steps;
    }
    time.inFixedStep = false;
    // A frame that fell far behind drops the steps it cannot catch up on.
    if (steps == time.maxFixedStepsPerFrame && fixedAccumulator > fixed) fixedAccumulator = 0;

    for (auto& s : subsystems) s->BeforeUpdate();
    scene->RunPendingStarts();
    scene->RunUpdate();
    scene->RunRoutines(WaitKind::NextFrame);
    scene->RunInvokes();
    for (auto& s : subsystems) s->AfterUpdate(time.deltaTime);
    scene->RunPendingStarts();  // nothing gets a per-frame hook before its Start
    scene->RunLateUpdate();
    for (auto& s : subsystems) s->AfterLateUpdate();
    scene->RunRoutines(WaitKind::EndOfFrame);
    for (auto& s : subsystems) s->EndFrame();
    scene->FlushDestroyed();

    if (pendingLoad) {
        // Cleared before the swap, so a LoadScene made by the new scene's builder is kept for the
        // end of the next frame.
        int index = *pendingLoad;
        pendingLoad.reset();
        SwapScene(index);
    }
    current = before ? before : this;
}

void Runtime::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    builders[buildIndex] = Registered{std::move(name), std::move(builder)};
}

void Runtime::DormancyChanged(GameObject& root) {
    for (auto& s : subsystems) s->DormancyChanged(root);
}

void Runtime::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Debug::LogError("scene with build index {} is not registered", buildIndex);
        return;
    }
    pendingLoad = buildIndex;
}

void Runtime::LoadSceneNow(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Debug::LogError("scene with build index {} is not registered", buildIndex);
        return;
    }
    SwapScene(buildIndex);
}

void Runtime::SwapScene(int buildIndex) {
    Runtime* before = current;
    current = this;
    for (auto& s : subsystems) s->SceneUnloading(*scene);
    scene.reset();
    // Both callers have checked HasScene, so at() finds the entry.
    const Registered& r = builders.at(buildIndex);
    scene = std::make_unique<Scene>(this, r.name);
    scene->SetBuildIndex(buildIndex);
    // The new scene must not begin with physics time left over from the old one.
    fixedAccumulator = 0;
    r.build(*scene);
    current = before ? before : this;
}

namespace Time {
float DeltaTime() {
    const auto& t = Runtime::Current().Time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float UnscaledDeltaTime() { return Runtime::Current().Time().unscaledDeltaTime; }
float FixedDeltaTime() { return Runtime::Current().Time().fixedDeltaTime; }
float TimeScale() { return Runtime::Current().Time().timeScale; }
void SetTimeScale(float scale) { Runtime::Current().Time().timeScale = scale < 0 ? 0 : scale; }
// Zero switches physics steps off, since the loop in Step needs a positive length.
void SetFixedDeltaTime(float seconds) { Runtime::Current().Time().fixedDeltaTime = seconds < 0 ? 0 : seconds; }
double Now() { return Runtime::Current().Time().time; }
double UnscaledNow() { return Runtime::Current().Time().unscaledTime; }
uint64_t FrameCount() { return Runtime::Current().Time().frameCount; }
void SetTargetFrameRate(int fps) { Runtime::Current().Time().targetFrameRate = fps; }
int TargetFrameRate() { return Runtime::Current().Time().targetFrameRate; }
}  // namespace Time

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Scene& s = parent ? parent->GetGameObject().GetScene() : Runtime::Current().ActiveScene();
    return s.Instantiate(original, parent);
}
GameObject& Instantiate(const GameObject& original, Transform* parent, const Vector3& position,
                        const Quaternion& rotation) {
    Scene& s = parent ? parent->GetGameObject().GetScene() : Runtime::Current().ActiveScene();
    return s.Instantiate(original, parent, position, rotation);
}
void Destroy(GameObject& object) { object.GetScene().Destroy(object); }
void Destroy(Component& component) { component.GetScene().Destroy(component); }
void DestroyImmediate(GameObject& object) { object.GetScene().DestroyImmediate(object); }

}  // namespace engine
