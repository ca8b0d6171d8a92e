#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

// Game time for the current frame.
struct TimeState {
    float deltaTime = 0;           // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0;   // real
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int maxFixedStepsPerFrame = 8;
    double time = 0;               // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = 60;
};

// A piece of the engine that takes part in the frame: physics, input, tweens,
// audio... Each hook runs at its place in Runtime::Step.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}           // before anything else: input is read here
    virtual void FixedStep(float) {}        // after FixedUpdate of every physics step
    virtual void BeforeUpdate() {}          // after physics: pointer and finger events
    virtual void AfterUpdate(float) {}      // after Update and routines: tweens
    virtual void AfterLateUpdate() {}       // cameras that follow
    virtual void EndFrame() {}              // after end-of-frame routines
    virtual void SceneUnloading(Scene&) {}  // before the scene's objects are destroyed
    virtual void DormancyChanged(GameObject&) {}  // a subtree fell dormant or woke (GameObject::SetDormant)
};

using SceneBuilder = std::function<void(Scene&)>;

// The frame loop, the time, the subsystems and the active scene.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The runtime that static helpers (Time, Random, Debug...) talk to: the
    // most recently made one that still exists.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    TimeState& Time() { return time; }
    const TimeState& Time() const { return time; }
    Scene& ActiveScene() { return *scene; }

    // One frame of `realSeconds`.
    void Step(float realSeconds);

    template <class T, class... Args>
    T& AddSubsystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        subsystemByType[std::type_index(typeid(T))] = s.get();
        subsystems.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* Get() const {
        auto it = subsystemByType.find(std::type_index(typeid(T)));
        return it == subsystemByType.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Scenes by build index: loading destroys every object of the current scene
    // and builds the new one before the next frame.
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    void LoadScene(int buildIndex);     // at the end of this frame
    void LoadSceneNow(int buildIndex);  // at once (start-up, tests)
    bool HasScene(int buildIndex) const { return builders.count(buildIndex) > 0; }

    // Tells every subsystem that `root`'s subtree fell dormant or woke.
    void DormancyChanged(GameObject& root);

private:
    void SwapScene(int buildIndex);

    TimeState time;
    std::unique_ptr<Scene> scene;
    std::vector<std::unique_ptr<Subsystem>> subsystems;
    std::map<std::type_index, Subsystem*> subsystemByType;
    struct Registered {
        std::string name;
        SceneBuilder build;
    };
    std::map<int, Registered> builders;
    std::optional<int> pendingLoad;
    double fixedAccumulator = 0;
    Runtime* previous = nullptr;
};

// Static views of the current runtime's time.
namespace Time {
float DeltaTime();
float UnscaledDeltaTime();
float FixedDeltaTime();
float TimeScale();
void SetTimeScale(float scale);
void SetFixedDeltaTime(float seconds);
double Now();
double UnscaledNow();
uint64_t FrameCount();
void SetTargetFrameRate(int fps);
int TargetFrameRate();
}  // namespace Time

// Convenience wrappers over the active scene.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent, const Vector3& position,
                        const Quaternion& rotation);
void Destroy(GameObject& object);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);

}  // namespace engine
