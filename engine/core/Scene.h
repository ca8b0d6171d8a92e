#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Runtime;

// Owns the objects of one scene and drives their lifecycle. A scene that is not
// running (template storage) never calls any component hook.
class Scene {
public:
    explicit Scene(Runtime* runtime, std::string name = "Scene", bool running = true);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name; }
    bool IsRunning() const { return running; }
    Runtime* GetRuntime() const { return runtime; }
    int BuildIndex() const { return buildIndex; }
    void SetBuildIndex(int index) { buildIndex = index; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Deep copy of `original`'s tree (from this or any other scene, a template
    // for instance) into this scene; references inside the copied tree point to
    // the copies. The root is named "<name>(Clone)".
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Transform* parent, const Vector3& position,
                            const Quaternion& rotation);
    // Destroyed at the end of the frame, children too.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    void DestroyAll();

    // Content loading builds a whole tree before any hook runs: while a HookPause
    // exists the scene calls no hook at all; ActivateTree then runs the lifecycle
    // of a finished root and its subtree, in hierarchy order.
    class HookPause {
    public:
        explicit HookPause(Scene& s) : scene(s), wasRunning(s.running) { s.running = false; }
        ~HookPause() { scene.running = wasRunning; }
        HookPause(const HookPause&) = delete;
        HookPause& operator=(const HookPause&) = delete;

    private:
        Scene& scene;
        bool wasRunning;
    };
    void ActivateTree(GameObject& root) { Activate(root); }

    // In hierarchy order. Destroyed roots leave a gap that is closed here, on the
    // next look, so destroying many roots costs each one once.
    const std::vector<Transform*>& Roots() const {
        CompactRoots();
        return roots;
    }
    size_t ObjectCount() const { return objects.size(); }
    GameObject* Find(const std::string& name) const;  // active objects only, hierarchy order

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Transform* r : Roots())
            if (T* c = r->GetGameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Transform* r : Roots())
            for (T* c : r->GetGameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(c);
        return out;
    }

    // Frame phases, called by the runtime in this order.
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void RunRoutines(WaitKind phase);
    void RunInvokes();
    void FlushDestroyed();

    // Hook dispatch with the engine's error handling: an exception ends that
    // callback only and is written to the debug log.
    static void ReportHookError(const Component* c, const char* hook, const char* what);
    template <class F>
    static void Guard(const Component& c, const char* hook, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            ReportHookError(&c, hook, e.what());
        } catch (...) {
            ReportHookError(&c, hook, "unknown error");
        }
    }

    // Components currently in the per-frame Update call list.
    size_t UpdateListSize() const;
    // Live components that hear the pointer over them (see ComponentType::hearsPointerOver).
    int PointerOverListeners() const { return pointerOverListeners; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct RoutineEntry {
        RoutineId id;
        Ref<Component> owner;
        Routine::Handle handle;
    };
    struct InvokeEntry {
        Ref<Component> owner;
        double at;
        std::function<void()> call;
    };

    template <class Text>
    GameObject& MakeObject(Text&& name, Transform* parent, size_t componentCount);
    void Attach(GameObject& go, Transform* parent);
    void AddRoot(Transform& t);
    void RemoveRoot(Transform& t);
    void MoveRoot(Transform& t, int index);
    void CompactRoots() const;
    void Refresh(Component& c);
    void RefreshSubtree(GameObject& go);
    void RefreshDormancy(GameObject& go);
    void SetDormantFlags(GameObject& go, bool parentDormant);
    void RunActivationHooks(GameObject& go);
    void HoldActivationWalk();
    Transform* Walked(size_t i) const;
    void LeaveActivationWalk(size_t base);
    void SetLive(Component& c, bool value);
    void AddToLists(Component& c);
    void RemoveFromLists(Component& c);
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    bool Resume(RoutineEntry& entry);
    void AddInvoke(Component& owner, std::function<void()> call, float seconds);
    void CancelInvokes(const Component& owner);
    GameObject& CopyTree(const GameObject& original, Transform* parent, bool keepName);
    void Activate(GameObject& root);

    Runtime* runtime;
    std::string name;
    bool running;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> objects;
    mutable std::vector<Transform*> roots;  // null where a root has gone since the last look
    mutable size_t rootGaps = 0;
    // Per-frame call lists, one bucket per component type in the order the types
    // first came to life here; within a bucket, in the order components were enabled.
    struct Bucket {
        const ComponentType* type;
        std::vector<Component*> items;
        size_t holes = 0;
    };
    struct CallList {
        std::vector<Bucket> buckets;
        std::vector<std::pair<const ComponentType*, int>> index;
    };
    CallList updateList, lateList, fixedList;
    int iterating = 0;
    std::vector<Ref<Component>> pendingStarts;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    std::vector<RoutineEntry> routines;
    std::vector<InvokeEntry> invokes;
    RoutineId nextRoutineId = 1;
    int activationDepth = 0;
    int pointerOverListeners = 0;
    // Each object of an activating tree, then the children it had before its hooks
    // ran, as a stack shared by the whole walk instead of a list per object. Held
    // by pointer until a hook is about to run, and from then on by reference.
    struct WalkEntry {
        Transform* at;
        Ref<Transform> held;
    };
    std::vector<WalkEntry> activationWalk;
    size_t activationHeld = 0;  // entries below this one are held by reference
};

}  // namespace engine
