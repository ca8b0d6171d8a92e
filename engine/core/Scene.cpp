/*
 * Keeps a tree of objects and decides when the hooks of their components run. New and copied
 * objects are linked into the tree; activation then walks a subtree, calls Awake and OnEnable,
 * queues Start and enters live components into per-type call lists that the Run functions go
 * through. Hooks may create, move or destroy objects, so lists get holes instead of shrinking
 * while in use, and work that spans a hook holds references that turn null when their target goes.
 * Destruction is queued until FlushDestroyed or done at once, with OnDisable before OnDestroy.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Scene::ReportHookError(const Component* c, const char* hook, const char* what) {
    std::string who = c ? c->GetGameObject().Name() + "." + c->Type().name : "(destroyed component)";
    Debug::LogError("{} in {}: {}", hook, who, what);
}

namespace {

// Drops the holes left by removed entries, keeping the order, and renumbers slots.
void Compact(std::vector<Component*>& list, size_t& holes, int Component::*slot) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        // The slot must follow the pointer: [A, hole, C] becomes [A, C] and C's slot goes from 2
        // to 1, or a later RemoveFrom would clear the wrong entry.
        list[w]->*slot = static_cast<int>(w);
        ++w;
    }
    list.resize(w);
    holes = 0;
}

// Working space of CopyTree kept between copies, so that a copy allocates only
// the new objects themselves. A copy made while another is under way (from a
// component constructor) simply starts with a fresh one.
thread_local TreeCopy copyScratch;

}  // namespace

Scene::Scene(Runtime* rt, std::string n, bool isRunning) : runtime(rt), name(std::move(n)), running(isRunning) {}

Scene::~Scene() {
    DestroyAll();
    for (auto& r : routines)
        if (r.handle) r.handle.destroy();
}

template <class Text>
GameObject& Scene::MakeObject(Text&& objectName, Transform* parent, size_t componentCount) {
    auto go = std::make_unique<GameObject>(*this, std::forward<Text>(objectName), componentCount);
    GameObject& ref = *go;
    ref.sceneIndex = objects.size();
    objects.push_back(std::move(go));
    Attach(ref, parent);
    return ref;
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
    return MakeObject(std::move(objectName), parent, 2);
}

void Scene::Attach(GameObject& go, Transform* parent) {
    Transform& t = go.GetTransform();
    t.parent = parent;
    if (parent) parent->children.push_back(&t);
    else AddRoot(t);
    go.activeInHierarchy = go.activeSelf && (!parent || parent->GetGameObject().activeInHierarchy);
    go.dormantInHierarchy = go.dormantSelf || (parent && parent->GetGameObject().dormantInHierarchy);
    t.MarkDirty();
}

void Scene::AddRoot(Transform& t) {
    // Roots made and destroyed while nothing looks at the list must not pile up gaps.
    if (rootGaps > 16 && rootGaps * 2 > roots.size()) CompactRoots();
    // With 40 slots, 21 gaps trigger the compaction above and 20 do not. The slot is taken
    // afterwards, when the size is final.
    t.rootSlot = roots.size();
    roots.push_back(&t);
}

// Leaves a gap, closed on the next look at the list, so that the roots after
// this one do not all move up at once for every root that goes.
void Scene::RemoveRoot(Transform& t) {
    if (t.rootSlot >= roots.size() || roots[t.rootSlot] != &t) return;
    roots[t.rootSlot] = nullptr;
    ++rootGaps;
}

void Scene::CompactRoots() const {
    if (rootGaps == 0) return;
    size_t w = 0;
    for (Transform* r : roots) {
        if (!r) continue;
        r->rootSlot = w;
        roots[w++] = r;
    }
    roots.resize(w);
    rootGaps = 0;
}

// `t` must already be a root, because its slot is used unchecked. Gaps are closed first so that
// slots and `index` count the same things. The index is clamped after the removal: among 4 roots
// an index of 10 becomes 3, the end.
void Scene::MoveRoot(Transform& t, int index) {
    CompactRoots();
    roots.erase(roots.begin() + static_cast<std::ptrdiff_t>(t.rootSlot));
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, &t);
    for (size_t i = 0; i < roots.size(); ++i) roots[i]->rootSlot = i;
}

GameObject* Scene::Find(const std::string& objectName) const {
    GameObject* found = nullptr;
    for (Transform* r : Roots()) {
        r->GetGameObject().Walk(
            [&](const GameObject& go) {
                if (found) return false;
                if (go.Name() == objectName) found = const_cast<GameObject*>(&go);
                return !found;
            },
            false);
        if (found) break;
    }
    return found;
}

// ---- lifecycle ------------------------------------------------------------

void Scene::Refresh(Component& c) {
    if (!running || c.destroyed) return;
    GameObject& go = *c.gameObject;
    if (go.activeInHierarchy && !c.awoken) {
        // Set before the call, so that an Awake that leads back here does not run again.
        c.awoken = true;
        if (c.type->hasAwake) {
            HoldActivationWalk();
            Ref<Component> self(c);
            Guard(c, "Awake", [&] { c.Awake(); });
            if (!self || c.destroyed) return;
        }
    }
    // Worked out after Awake, which may have disabled the component or deactivated the object.
    bool want = go.activeInHierarchy && c.enabled && c.awoken;
    // Routines depend on the object being active: disabling only the component leaves them
    // running.
    if (!go.activeInHierarchy && c.awoken) StopRoutinesOf(c);
    if (want != c.live) SetLive(c, want);
}

// Flag and lists change before the hook runs, so a hook that switches the state again starts from
// a consistent one. A component on a dormant object can be live, but it stays out of the call
// lists until SetDormantFlags adds it.
void Scene::SetLive(Component& c, bool value) {
    c.live = value;
    if (c.type->hearsPointerOver) pointerOverListeners += value ? 1 : -1;
    if (value) {
        if (!c.gameObject->dormantInHierarchy) AddToLists(c);
        // pendingStart keeps a component that is switched off and on again before its Start from
        // being queued twice.
        if (!c.started && !c.pendingStart) {
            // A type without Start has nothing to wait for.
            c.started = !c.type->hasStart;
            c.pendingStart = c.type->hasStart;
            if (c.pendingStart) pendingStarts.emplace_back(c);
        }
        if (!c.type->hasOnEnable) return;
        HoldActivationWalk();
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        RemoveFromLists(c);
        if (!c.type->hasOnDisable) return;
        HoldActivationWalk();
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

namespace {

template <class BucketT, class ListT>
void AddTo(ListT& list, Component& c, int Component::*slot, int Component::*bucketOf) {
    // Buckets stand in the order in which their types first entered the list, so hooks run grouped
    // by type and not by place in the tree.
    int b = -1;
    for (const auto& [type, index] : list.index)
        if (type == &c.Type()) b = index;
    if (b < 0) {
        b = static_cast<int>(list.buckets.size());
        list.buckets.push_back(BucketT{&c.Type(), {}, 0});
        list.index.emplace_back(&c.Type(), b);
    }
    auto& items = list.buckets[static_cast<size_t>(b)].items;
    c.*slot = static_cast<int>(items.size());
    c.*bucketOf = b;
    items.push_back(&c);
}

template <class ListT>
void RemoveFrom(ListT& list, Component& c, int Component::*slot, int Component::*bucketOf) {
    // A slot of -1 means the component is not in this list, so RemoveFromLists can try all three.
    // The entry is only cleared, because a loop may be inside these items and shifting them would
    // make it skip a component.
    if (c.*slot < 0) return;
    auto& bucket = list.buckets[static_cast<size_t>(c.*bucketOf)];
    bucket.items[static_cast<size_t>(c.*slot)] = nullptr;
    ++bucket.holes;
    c.*slot = -1;
    c.*bucketOf = -1;
}

template <class ListT>
void CompactAll(ListT& list, int Component::*slot) {
    for (auto& b : list.buckets) Compact(b.items, b.holes, slot);
}

// Runs one hook over every bucket present when the loop starts; an exception
// ends that one call and the loop goes on with the next component.
template <class ListT>
void RunBuckets(ListT& list, const char* name, ComponentType::BatchCall ComponentType::*batch) {
    size_t bucketCount = list.buckets.size();
    for (size_t b = 0; b < bucketCount; ++b) {
        auto& items = list.buckets[b].items;
        auto call = list.buckets[b].type->*batch;
        // Components added to this bucket during the loop lie past n and wait for the next run.
        size_t n = items.size();
        size_t i = 0;
        while (i < n) {
            try {
                // The batch advances `i` itself and leaves it at the component that threw: if
                // index 2 of 5 throws, it is reported and the loop goes on at 3.
                call(items, n, i);
            } catch (const std::exception& e) {
                Scene::ReportHookError(items[i], name, e.what());
                ++i;
            } catch (...) {
                Scene::ReportHookError(items[i], name, "unknown error");
                ++i;
            }
        }
    }
}

}  // namespace

void Scene::AddToLists(Component& c) {
    const ComponentType& t = *c.type;
    if (t.hasUpdate) AddTo<Bucket>(updateList, c, &Component::updateSlot, &Component::updateBucket);
    if (t.hasLateUpdate) AddTo<Bucket>(lateList, c, &Component::lateSlot, &Component::lateBucket);
    if (t.hasFixedUpdate) AddTo<Bucket>(fixedList, c, &Component::fixedSlot, &Component::fixedBucket);
}

void Scene::RemoveFromLists(Component& c) {
    RemoveFrom(updateList, c, &Component::updateSlot, &Component::updateBucket);
    RemoveFrom(lateList, c, &Component::lateSlot, &Component::lateBucket);
    RemoveFrom(fixedList, c, &Component::fixedSlot, &Component::fixedBucket);
}

size_t Scene::UpdateListSize() const {
    size_t n = 0;
    for (const auto& b : updateList.buckets) n += b.items.size() - b.holes;
    return n;
}

namespace {
// Every object of the subtree knows whether it is active before any hook of the
// subtree runs, so a parent's Awake already sees its children as active.
void UpdateActiveFlags(GameObject& go, bool parentActive, void (*flag)(GameObject&, bool)) {
    flag(go, go.ActiveSelf() && parentActive);
    // The flag of `go` is written first because the children build on it: one inactive ancestor
    // makes everything below inactive.
    for (Transform* child : go.GetTransform().Children())
        UpdateActiveFlags(child->GetGameObject(), go.ActiveInHierarchy(), flag);
}
}  // namespace

void Scene::RefreshSubtree(GameObject& go) {
    Transform* parent = go.transform->parent;
    UpdateActiveFlags(go, !parent || parent->GetGameObject().activeInHierarchy,
                      [](GameObject& o, bool active) { o.activeInHierarchy = active; });
    if (running) RunActivationHooks(go);
}

// A dormant subtree leaves the per-frame call lists (coming back at the end of
// its buckets) and the subsystems are told, once, for the whole subtree.
void Scene::RefreshDormancy(GameObject& go) {
    Transform* parent = go.transform->parent;
    bool parentDormant = parent && parent->GetGameObject().dormantInHierarchy;
    // Setting dormantSelf below an already dormant parent has no effect on the result, so neither
    // lists nor subsystems are touched.
    if ((go.dormantSelf || parentDormant) == go.dormantInHierarchy) return;
    SetDormantFlags(go, parentDormant);
    if (running && runtime) runtime->DormancyChanged(go);
}

void Scene::SetDormantFlags(GameObject& go, bool parentDormant) {
    bool dormant = go.dormantSelf || parentDormant;
    if (dormant != go.dormantInHierarchy) {
        go.dormantInHierarchy = dormant;
        for (const auto& c : go.components) {
            if (!c->live) continue;
            if (dormant) RemoveFromLists(*c);
            else AddToLists(*c);
        }
    }
    for (Transform* child : go.transform->children) SetDormantFlags(child->GetGameObject(), dormant);
}

// Refreshes the object's own components, then each child subtree, so parents come before children.
// For a root with children A and B the stack is [root, A, B], base is 1 and end is 3; visiting A
// stacks its entries from index 3 on and cuts the stack back to 3. If a hook destroys the object,
// Walked(self) turns null and this branch ends.
void Scene::RunActivationHooks(GameObject& go) {
    size_t self = activationWalk.size();
    activationWalk.push_back(WalkEntry{go.transform, {}});
    for (size_t i = 0; i < go.components.size(); ++i) {
        Refresh(*go.components[i]);
        if (!Walked(self)) return LeaveActivationWalk(self);
    }
    // The children as they were before any of their hooks ran, which may move or
    // destroy them; deeper objects stack theirs above and take them off again.
    size_t base = activationWalk.size();
    for (Transform* k : go.transform->children) activationWalk.push_back(WalkEntry{k, {}});
    size_t end = activationWalk.size();
    for (size_t i = base; i < end && Walked(self); ++i) {
        Transform* k = Walked(i);
        if (k && k->parent == go.transform) RunActivationHooks(k->GetGameObject());
    }
    LeaveActivationWalk(self);
}

// Until a hook runs nothing can be destroyed, so the walk holds its objects by
// pointer; right before a hook it takes a reference to every one it still holds.
void Scene::HoldActivationWalk() {
    for (; activationHeld < activationWalk.size(); ++activationHeld) {
        WalkEntry& e = activationWalk[activationHeld];
        e.held.Reset(e.at);
    }
}

Transform* Scene::Walked(size_t i) const {
    return i < activationHeld ? activationWalk[i].held.Get() : activationWalk[i].at;
}

void Scene::LeaveActivationWalk(size_t base) {
    activationWalk.resize(base);
    // When 6 held entries are cut to 4, the count must drop to 4 too, or entries pushed later
    // would pass for held ones with an empty reference.
    activationHeld = std::min(activationHeld, base);
}

// Takes the whole queue away before walking it, since a Start may queue more; the outer loop runs
// those in the same call. A component switched off before its turn gets no Start and loses its
// pendingStart mark, so SetLive queues it again when it comes back.
void Scene::RunPendingStarts() {
    while (!pendingStarts.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts);
        for (auto& ref : batch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->pendingStart = false;
            if (!c->live || c->started) continue;
            c->started = true;
            Guard(*c, "Start", [&] { c->Start(); });
        }
    }
}

void Scene::RunFixedUpdate() {
    ++iterating;
    RunBuckets(fixedList, "FixedUpdate", &ComponentType::fixedUpdateBatch);
    --iterating;
    // Only the outermost run closes the holes; an inner one would shift items under a loop still
    // in progress.
    if (!iterating) CompactAll(fixedList, &Component::fixedSlot);
}

void Scene::RunUpdate() {
    ++iterating;
    RunBuckets(updateList, "Update", &ComponentType::updateBatch);
    --iterating;
    if (!iterating) CompactAll(updateList, &Component::updateSlot);
}

void Scene::RunLateUpdate() {
    ++iterating;
    RunBuckets(lateList, "LateUpdate", &ComponentType::lateUpdateBatch);
    --iterating;
    if (!iterating) CompactAll(lateList, &Component::lateSlot);
}

// ---- routines and delayed calls ---------------------------------------------

namespace {
thread_local std::vector<Routine::Handle> runningRoutines;
}

// Takes over the coroutine and runs it to its first wait. Returns 0 if the routine is empty, the
// scene is not running or the object is inactive; in the last two cases the coroutine is freed.
// Otherwise it returns an id, even if the routine has already finished.
RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    if (!running || !owner.gameObject->activeInHierarchy) {
        h.destroy();
        Debug::LogWarning("routine not started: {} is inactive", owner.gameObject->Name());
        return 0;
    }
    RoutineId id = nextRoutineId++;
    routines.push_back(RoutineEntry{id, Ref<Component>(owner), h});
    Resume(routines.back());
    return id;
}

// Runs the routine to its next wait; returns false once it has ended.
bool Scene::Resume(RoutineEntry& entry) {
    Routine::Handle h = entry.handle;
    RoutineId id = entry.id;
    runningRoutines.push_back(h);
    h.resume();
    runningRoutines.pop_back();
    // The entry may have moved while the routine ran (it may have started others).
    auto it = std::find_if(routines.begin(), routines.end(), [&](const RoutineEntry& e) { return e.id == id; });
    bool stopped = it == routines.end() || !it->handle;
    // An emptied entry means that StopRoutine was called while the routine ran and left the
    // freeing to this branch.
    if (h.done() || stopped) {
        if (auto err = h.promise().error) {
            try {
                std::rethrow_exception(err);
            } catch (const std::exception& e) {
                ReportHookError(it != routines.end() ? it->owner.Get() : nullptr, "routine", e.what());
            } catch (...) {
                ReportHookError(nullptr, "routine", "unknown error");
            }
        }
        h.destroy();
        if (it != routines.end()) it->handle = nullptr;
        return false;
    }
    // A routine that waits for the next frame in frame 10 fails the test 10 < 10 in RunRoutines
    // and goes on in frame 11.
    h.promise().suspendFrame = runtime ? runtime->Time().frameCount : 0;
    return true;
}

void Scene::StopRoutine(RoutineId id) {
    for (auto& e : routines) {
        if (e.id != id || !e.handle) continue;
        bool isRunning = std::find(runningRoutines.begin(), runningRoutines.end(), e.handle) != runningRoutines.end();
        // A routine that stops itself is destroyed when it next suspends.
        if (!isRunning) e.handle.destroy();
        // The entry is only emptied, so that indexes held by a pass in RunRoutines stay right;
        // that pass erases it later.
        e.handle = nullptr;
    }
}

void Scene::StopRoutinesOf(const Component& owner) {
    const Anchor* me = owner.ExistingAnchor();
    if (!me) return;  // never referenced, so it owns no routine
    HoldActivationWalk();  // a stopped routine's locals go, and they may be anything
    for (auto& e : routines)
        if (e.handle && e.owner.GetAnchor() == me) StopRoutine(e.id);
}

// Timed and next-frame waits end in the NextFrame phase. The EndOfFrame phase looks only at
// end-of-frame waits and ignores suspendFrame, so such a wait made during Update ends in the same
// frame. Routines started during the pass lie past n and are left for a later one.
void Scene::RunRoutines(WaitKind phase) {
    if (routines.empty()) return;
    const TimeState& t = runtime->Time();
    size_t n = routines.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = routines[i];
        if (!e.handle) continue;
        Component* owner = e.owner.Get();
        if (!owner || !owner->gameObject->activeInHierarchy) {
            StopRoutine(e.id);
            continue;
        }
        const auto& p = e.handle.promise();
        bool ready = false;
        if (phase == WaitKind::EndOfFrame) {
            ready = p.wait == WaitKind::EndOfFrame;
        } else if (p.suspendFrame < t.frameCount) {
            switch (p.wait) {
                case WaitKind::None:
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds: ready = t.time >= p.until - 1e-9; break;
                case WaitKind::RealSeconds: ready = t.unscaledTime >= p.until - 1e-9; break;
                case WaitKind::EndOfFrame: break;
            }
        }
        if (ready) Resume(routines[i]);
    }
    // Erasing moves entries under an outer pass, so it waits until no routine is being resumed.
    if (runningRoutines.empty())
        routines.erase(std::remove_if(routines.begin(), routines.end(), [](const RoutineEntry& e) { return !e.handle; }),
                       routines.end());
}

void Scene::AddInvoke(Component& owner, std::function<void()> call, float seconds) {
    // Due in scaled time: a call asked for at 10 with 2 seconds is due at 12, and a time scale of
    // 0 holds it back.
    invokes.push_back(InvokeEntry{Ref<Component>(owner), runtime->Time().time + seconds, std::move(call)});
}

void Scene::CancelInvokes(const Component& owner) {
    const Anchor* me = owner.ExistingAnchor();
    if (!me) return;  // never referenced, so it waits on no call
    // Emptied and not erased, because RunInvokes may be in the middle of the list.
    for (auto& e : invokes)
        if (e.owner.GetAnchor() == me) e.call = nullptr;
}

void Scene::RunInvokes() {
    if (invokes.empty()) return;
    double now = runtime->Time().time;
    size_t n = invokes.size();
    for (size_t i = 0; i < n; ++i) {
        if (!invokes[i].call || invokes[i].at > now + 1e-9) continue;
        Component* owner = invokes[i].owner.Get();
        // Moved out first, since the call may add invokes and reallocate the list. One added now
        // lies past n and waits for the next run even with a delay of 0.
        auto call = std::move(invokes[i].call);
        invokes[i].call = nullptr;
        // The owner only has to exist; being disabled or inactive does not hold the call back.
        if (owner) Guard(*owner, "Invoke", call);
    }
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                                 [](const InvokeEntry& e) { return !e.call || !e.owner; }),
                  invokes.end());
}

// ---- copies -------------------------------------------------------------------

GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, bool keepName) {
    TreeCopy tree = std::move(copyScratch);
    tree.Begin();
    HookPause pause(*this);  // no hooks while the tree is incomplete

    auto copy = [&](auto& self, const GameObject& src, Transform* dstParent) -> GameObject& {
        GameObject& dst = MakeObject(src.Name(), dstParent, src.components.size());
        dst.tag = src.tag;
        dst.layer = src.layer;
        // Attach has already worked out activeInHierarchy by now, so that flag is not settled
        // until Activate recomputes it.
        dst.activeSelf = src.activeSelf;
        const Transform& st = src.GetTransform();
        Transform& dt = dst.GetTransform();
        dt.localPosition = st.localPosition;
        dt.localRotation = st.localRotation;
        dt.localScale = st.localScale;
        tree.Add(src, dst);
        tree.Add(st, dt);
        // Starts at 1 because the transform, which the new object already has, was copied by hand
        // above.
        for (size_t i = 1; i < src.components.size(); ++i) {
            const Component& sc = *src.components[i];
            const ComponentType& type = *sc.type;
            auto c = type.clone(sc, tree);
            c->gameObject = &dst;
            c->type = &type;
            c->enabled = sc.enabled;
            tree.Add(sc, *c);
            dst.components.push_back(std::move(c));
        }
        dt.children.reserve(st.children.size());
        for (const Transform* child : st.children) self(self, child->GetGameObject(), &dt);
        return dst;
    };

    GameObject& root = copy(copy, original, parent);
    if (!keepName) root.name += "(Clone)";
    // Comes after the recursion, when each copied object and component has been paired with its
    // source.
    tree.Finish();
    copyScratch = std::move(tree);
    return root;
}

void Scene::Activate(GameObject& root) {
    root.GetTransform().MarkDirty();
    RefreshSubtree(root);
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    GameObject& root = CopyTree(original, parent, false);
    Activate(root);
    return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent, const Vector3& position,
                               const Quaternion& rotation) {
    GameObject& root = CopyTree(original, parent, false);
    // Placed before Activate, so that Awake and OnEnable of the copy already see the final pose.
    root.GetTransform().SetPositionAndRotation(position, rotation);
    Activate(root);
    return root;
}

// ---- destruction ----------------------------------------------------------------

void Scene::Destroy(GameObject& go) {
    // pendingDestroy keeps an object from being queued twice; the object itself stays in the scene
    // until FlushDestroyed.
    if (go.pendingDestroy) return;
    go.pendingDestroy = true;
    destroyQueue.emplace_back(go);
}

void Scene::Destroy(Component& c) {
    if (&c == c.gameObject->transform) {
        Debug::LogError("a transform cannot be destroyed on its own ({})", c.gameObject->Name());
        return;
    }
    componentDestroyQueue.emplace_back(c);
}

void Scene::DestroyImmediate(GameObject& go) { DestroyNow(go); }

void Scene::DestroyImmediate(Component& c) {
    if (&c == c.gameObject->transform) {
        Debug::LogError("a transform cannot be destroyed on its own ({})", c.gameObject->Name());
        return;
    }
    DestroyComponentNow(c);
}

// Hooks that run here can queue more, so each round takes both queues away whole and the loop ends
// only when both are empty.
void Scene::FlushDestroyed() {
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> comps;
        comps.swap(componentDestroyQueue);
        for (auto& c : comps)
            if (c) DestroyComponentNow(*c);
        std::vector<Ref<GameObject>> batch;
        batch.swap(destroyQueue);
        for (auto& go : batch)
            if (go) DestroyNow(*go);
    }
}

// Runs OnDisable, stops the routines, runs OnDestroy and then removes the component. `self` is
// checked after each hook, because the hook may have freed the component. One that never had its
// Awake gets no OnDestroy.
void Scene::DestroyComponentNow(Component& c) {
    if (c.destroyed) return;
    Ref<Component> self(c);
    if (c.live) SetLive(c, false);
    if (!self) return;
    c.destroyed = true;
    StopRoutinesOf(c);
    if (c.awoken && running) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
    if (!self) return;
    auto& list = c.gameObject->components;
    // Searched for only now, because the hooks may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    ++GameObject::componentChanges;
}

// Ends a subtree in passes: all objects are marked, then their components are switched off, then
// OnDestroy runs, and only then is the memory freed. An OnDestroy therefore still finds the rest
// of the subtree, except what a hook has freed itself; the references to such objects are null and
// are skipped.
void Scene::DestroyNow(GameObject& go) {
    Ref<GameObject> self(go);
    // Collect the subtree first: hooks may rearrange things while it goes.
    std::vector<Ref<GameObject>> subtree;
    go.Walk([&](const GameObject& o) {
        subtree.emplace_back(const_cast<GameObject&>(o));
        return true;
    });
    for (auto& o : subtree) o->pendingDestroy = true;
    for (auto& o : subtree) {
        if (!o) continue;
        o->activeInHierarchy = false;
        for (size_t i = 0; o && i < o->components.size(); ++i) {
            Component& c = *o->components[i];
            // Set before OnDisable, so that Refresh cannot bring the component back to life.
            c.destroyed = true;
            if (c.live) SetLive(c, false);
            if (o) StopRoutinesOf(c);
        }
    }
    if (running)
        for (auto& o : subtree)
            for (size_t i = 0; o && i < o->components.size(); ++i) {
                Component& c = *o->components[i];
                if (c.awoken) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
            }
    if (!self) return;
    Transform& t = go.GetTransform();
    if (t.parent) {
        auto& sib = t.parent->children;
        sib.erase(std::find(sib.begin(), sib.end(), &t));
        t.parent = nullptr;
    } else {
        RemoveRoot(t);
    }
    FreeObject(go);
}

void Scene::FreeObject(GameObject& go) {
    // Children first, so no transform points at a freed parent.
    while (!go.transform->children.empty()) {
        Transform* child = go.transform->children.back();
        go.transform->children.pop_back();
        child->parent = nullptr;
        FreeObject(child->GetGameObject());
    }
    // Read after the children are gone, since freeing them may have moved this object within
    // `objects`. The last object fills the free place: removing index 2 of 6 puts the one from
    // index 5 there and sets its sceneIndex to 2.
    size_t index = go.sceneIndex;
    if (index != objects.size() - 1) {
        std::swap(objects[index], objects.back());
        objects[index]->sceneIndex = index;
    }
    objects.pop_back();
}

// Works from its own list of roots, because DestroyNow changes the scene's; a root freed by
// another root's hook shows up as an empty reference. The queues are cleared last, since the hooks
// may have added to them.
void Scene::DestroyAll() {
    std::vector<Ref<GameObject>> all;
    for (Transform* r : Roots()) all.emplace_back(r->GetGameObject());
    for (auto& go : all)
        if (go) DestroyNow(*go);
    destroyQueue.clear();
    componentDestroyQueue.clear();
    pendingStarts.clear();
}

}  // namespace engine
