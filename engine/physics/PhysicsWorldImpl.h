#pragma once
// The physics world's parts, one file each: proxies (PhysicsProxies.cpp), the sync
// of moved objects (PhysicsSync.cpp), sleep (PhysicsSleep.cpp), joints
// (PhysicsJoints.cpp), pairs and events (PhysicsEvents.cpp) and the user
// interface's flat triggers (PhysicsTriggers2D.cpp); the step and the queries are
// in PhysicsWorld.cpp. Internal to engine/physics.
#include "engine/physics/PhysicsWorld.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/IslandSolver.h"
#include "engine/physics/Joint.h"
#include "engine/physics/KeyedOrder.h"
#include "engine/physics/LimitedBallJoint.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

// What the world's parts share.
namespace physicsparts {


enum class EventKind : uint8_t { Enter, Stay, Exit };

// A pair of colliders touching or overlapping after a step, lower instance id first.
struct Pair {
    uint64_t ka = 0, kb = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    PhysicsProxy* pa = nullptr;  // their records, valid for the step the pair was found in
    PhysicsProxy* pb = nullptr;
    bool trigger = false;
    // Both sides asleep with a dynamic body among them: no stay events, as nothing changes.
    bool resting = false;
    int contactCount = 0;
    int contactIndex = -1;  // into the step's contact list; normals point from b towards a
    uint32_t manifold = 0;  // its place in Bullet's list of manifolds this step
    bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool SameAs(const Pair& o) const { return ka == o.ka && kb == o.kb; }
};

struct Event3D {
    EventKind kind;
    bool trigger;
    Ref<Collider> a, b;
    Ref<Rigidbody> ra, rb;
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
};

struct Pair2D {
    uint64_t ka = 0, kb = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool operator<(const Pair2D& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool SameAs(const Pair2D& o) const { return ka == o.ka && kb == o.kb; }
};

struct Event2D {
    EventKind kind;
    Ref<Collider2D> a, b;
};

// A joint the world knows of, and its Bullet constraint while it ties two bodies.
struct JointLink {
    Ref<Joint> joint;
    const Joint* key = nullptr;  // who it was, once the joint is gone
    std::unique_ptr<LimitedBallJoint> constraint;
    // The joint's frame in each object's frame (position and rotation of the
    // transform), taken the first time it ties.
    bool posed = false;
    // A tie that failed is tried again only once either body was made or let go
    // (its proxy), or the joint names another body.
    bool tried = false;
    const Rigidbody* triedConnected = nullptr;
    btTransform inOwn = btTransform::getIdentity(), inConnected = btTransform::getIdentity();
};

// Walks two sorted pair lists: pairs only in `after` entered, pairs in both
// stayed, pairs only in `before` left.
template <class P, class Emit>
inline void Diff(const std::vector<P>& before, const std::vector<P>& after, Emit&& emit) {
    size_t i = 0, j = 0;
    while (i < before.size() || j < after.size()) {
        if (j == after.size() || (i < before.size() && before[i] < after[j])) {
            emit(before[i++], EventKind::Exit);
        } else if (i == before.size() || after[j] < before[i]) {
            emit(after[j++], EventKind::Enter);
        } else {
            emit(after[j], EventKind::Stay);
            ++i;
            ++j;
        }
    }
}

template <class F>
inline void CallHook(Component& c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Debug::LogError("{} in {}.{}: {}", hook, c.GetGameObject().Name(), c.Type().name, e.what());
    } catch (...) {
        Debug::LogError("{} in {}.{}: unknown error", hook, c.GetGameObject().Name(), c.Type().name);
    }
}

// Calls `f(component)` on every active and enabled component of `go`, stopping
// when the object or `keep` (the other side of the event) is gone.
template <class K, class F>
inline void ForEachLive(GameObject& go, const Ref<K>& keep, const char* hook, F&& f) {
    Ref<GameObject> alive(go);
    for (size_t i = 0; alive && keep && i < go.Components().size(); ++i) {
        Component& c = *go.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        CallHook(c, hook, [&] { f(c); });
    }
}

inline btTransform Pose(const Transform& t, const Vector3& offset) {
    Quaternion q = t.Rotation();
    return btTransform(ToBt(q), ToBt(t.Position() + q * offset));
}

inline btTransform ObjectFrame(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

// A joint limit in degrees as Bullet's span in radians, held to 0 to 180 degrees.
inline float SpanOf(float degrees) {
    if (!(degrees > 0)) return 0;
    return glm::radians(std::min(degrees, 180.0f));
}

// Linear drag as game designers expect it (v /= 1 + drag·dt per step), in Bullet's damping terms.
inline float DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// A list of proxies that each keep their place in it, so leaving it costs nothing.
class ProxyList {
public:
    explicit ProxyList(size_t PhysicsProxy::*p) : place(p) {}
    const std::vector<PhysicsProxy*>& Items() const { return items; }
    bool Has(const PhysicsProxy& p) const { return p.*place != PhysicsProxy::Unlisted; }
    void Add(PhysicsProxy& p) {
        if (Has(p)) return;
        p.*place = items.size();
        items.push_back(&p);
    }
    void Remove(PhysicsProxy& p) {
        if (!Has(p)) return;
        size_t i = p.*place;
        items[i] = items.back();
        items[i]->*place = i;
        items.pop_back();
        p.*place = PhysicsProxy::Unlisted;
    }

    // Into the world's own order, which rarely changes between steps.
    template <class Less>
    void Sort(Less less) {
        if (std::is_sorted(items.begin(), items.end(), less)) return;
        std::sort(items.begin(), items.end(), less);
        for (size_t i = 0; i < items.size(); ++i) items[i]->*place = i;
    }

private:
    size_t PhysicsProxy::*place;
    std::vector<PhysicsProxy*> items;
};

inline bool ByIndex(const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; }
inline bool ByKey(const PhysicsProxy* a, const PhysicsProxy* b) { return a->key < b->key; }

// Objects are rebuilt in the order they were made, not where the heap put them:
// the order they join Bullet in decides its pair order, and with it how a run plays.
inline void SortByInstance(std::vector<GameObject*>& objects) {
    std::sort(objects.begin(), objects.end(),
              [](const GameObject* a, const GameObject* b) { return a->InstanceId() < b->InstanceId(); });
    objects.erase(std::unique(objects.begin(), objects.end()), objects.end());
}

// Bullet's world, able to let go of all its bodies at once: one by one, each
// body leaving is searched for in its list of moving bodies.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void ForgetMovingBodies() { m_nonStaticRigidBodies.clear(); }
};


}  // namespace physicsparts

using namespace physicsparts;


// Pairs are filtered here, once, when their bounding boxes first meet: by the
// layer matrix, and only where something can come of them (a trigger on one
// side or a dynamic body on one side). Static-static pairs never exist.
struct PairFilter : btOverlapFilterCallback {
    static bool SameCollisionGroup(const PhysicsProxy& a, const PhysicsProxy& b) {
        const Rigidbody* ra = a.attached.Get();
        const Rigidbody* rb = b.attached.Get();
        return ra && rb && ra->collisionGroup != 0 && ra->collisionGroup == rb->collisionGroup;
    }
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        PhysicsProxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        PhysicsProxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b || !a->collider || !b->collider) return false;
        if (a->gameObject == b->gameObject) return false;
        if (a->attached && a->attached.Get() == b->attached.Get()) return false;
        if (SameCollisionGroup(*a, *b)) return false;
        if (!world->LayersCollide(a->layer, b->layer)) return false;
        if (a->trigger || b->trigger) return true;
        return a->kind == ProxyKind::Dynamic || b->kind == ProxyKind::Dynamic;
    }
};

// A trigger only asks whether the other side is inside it, which for a ball and
// a box is a few lines of arithmetic; Bullet's general convex test (GJK, and EPA
// for every step a bomb is inside a card slot) takes thousands of instructions.
// Pairs that push each other keep the general test, so contacts solve as before.
struct TriggerSphereBox final : btCollisionAlgorithmCreateFunc {
    TriggerSphereBox(btCollisionAlgorithmCreateFunc* g, bool swapped) : general(g) {
        sphereBox.m_swapped = swapped;
    }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        bool pushes = a->getCollisionObject()->hasContactResponse() && b->getCollisionObject()->hasContactResponse();
        return pushes ? general->CreateCollisionAlgorithm(info, a, b) : sphereBox.CreateCollisionAlgorithm(info, a, b);
    }
    btCollisionAlgorithmCreateFunc* general;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
};

struct PhysicsWorld::Impl final : TransformWatcher {
    explicit Impl(PhysicsWorld& o) : owner(o) {
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereInBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxAroundSphere);
        filter.world = &owner;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.setGravity(ToBt(owner.gravity));
        IslandSolver::HandIslandsOneByOne(world.getSolverInfo());
    }
    ~Impl() {
        for (auto& link : joints) Untie(link);
        joints.clear();
        while (!proxies.empty()) RemoveProxy(*proxies.back());
    }

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    TriggerSphereBox sphereInBox{config.getCollisionAlgorithmCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE), false};
    TriggerSphereBox boxAroundSphere{config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE),
                                     true};
    KeyedDispatcher dispatcher{&config};
    KeyedBroadphase broadphase;
    IslandSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<PhysicsProxy>> proxies;
    std::vector<GameObject*> rebuildQueue;
    std::vector<GameObject*> rebuildNow;  // the queue being worked through (kept for its room)

    // The dirty list: a sync looks only at the proxies of transforms that moved
    // or whose object changed layer since the last one, at new proxies (their
    // fields may have been set just after they were made, or rebuilt), and at
    // dynamic bodies. Resting colliders and kinematic bodies cost nothing until
    // game code moves them; a collider's size or trigger flag written later
    // takes effect when its object next moves or is switched off and on.
    struct Watched {
        Transform* transform = nullptr;
        std::vector<PhysicsProxy*> proxies;
        bool dirty = false;  // in dirtySlots
    };
    std::vector<Watched> watched;
    std::vector<uint32_t> freeSlots, dirtySlots;
    ProxyList moving{&PhysicsProxy::movingPlace};  // dynamic bodies
    ProxyList awake{&PhysicsProxy::awakePlace};    // static and kinematic ones not yet put to sleep
    // Proxies join Bullet's world at the next sync, where their object has been
    // placed by then: a level's objects are made in place and moved after, and
    // thousands of colliders added on top of each other and then moved apart
    // cost Bullet's pair cache time for every pair of them.
    ProxyList pending{&PhysicsProxy::pendingPlace};
    ProxyList heldOut{&PhysicsProxy::heldOutPlace};
    std::vector<PhysicsProxy*> syncScratch;
    std::vector<uint64_t> syncMarks;  // one bit a proxy, by its index; all clear between syncs
    // The pairs after the last step and those of this one, by key: Bullet's manifolds
    // are kept in the order of their objects' keys, which for two colliders are
    // their instance ids, so the pairs come out of them sorted.
    std::vector<Pair> current, next;
    std::vector<std::array<ContactPoint, 4>> contactStore;
    std::vector<Event3D> events, pendingExits, exitBatch;
    float stepDt = 0.02f;
    const Scene* unloading = nullptr;

    std::vector<JointLink> joints;

    std::vector<Collider2D*> flat;
    std::vector<Pair2D> flatCurrent, flatNext;
    std::vector<Event2D> flatEvents, flatPendingExits, flatExitBatch;

    // ---- proxies ----------------------------------------------------------------

    // Set while every proxy leaves at once (the scene is unloading).
    bool droppingAll = false;

    void RemoveProxy(PhysicsProxy& p);

    void StartDroppingAll();

    PhysicsProxy& MakeProxy(GameObject& go, Collider* col, Rigidbody* body, Rigidbody* attached);

    void TransformChanged(Transform&, uint32_t slot) override;

    void MarkSlot(uint32_t slot);

    void Watch(PhysicsProxy& p);

    void Unwatch(PhysicsProxy& p);

    void GatherChanged();

    // Whether components of a type are colliders, asked of dynamic_cast once per type:
    // crate parts are rebuilt every step they shrink, and each rebuild looks at every
    // component of the part's object.
    std::unordered_map<const ComponentType*, bool> colliderTypes;

    Collider* AsCollider(Component* c);

    bool HasCollider(const GameObject& go);

    std::vector<Collider*> rebuildColliders;

    void Rebuild(GameObject& go);

    void Sync();

    void AddPending();

    void WriteBack();

    // ---- objects moved by their transform only -------------------------------------

    static int StillStepsBeforeSleep(ProxyKind kind);

    void Wake(PhysicsProxy& p);

    void PutStillObjectsToSleep();

    void HurrySleepers();

    // ---- joints -------------------------------------------------------------------

    void Untie(JointLink& link);

    void UntieBody(const btRigidBody& body);

    void TieJoints();

    void JoinHeldOut(PhysicsProxy& p);

    void BodyChanged(const PhysicsProxy& p);

    static void TakeRestPose(JointLink& link, const Transform& own, const Transform& connected);

    void Tie(JointLink& link);

    // ---- pairs and events -----------------------------------------------------------

    void CollectPairs();

    void ReadContacts(const btPersistentManifold& m, bool flip, Pair& pair);

    static Rigidbody* BodyOf(Collider* c);

    static void ReadHearers(const GameObject& go, PhysicsProxy& p);

    static bool HearsStay(PhysicsProxy& p, bool trigger);

    static bool AnyoneHearsStay(const Pair& p);

    Event3D MakeEvent(const Pair& p, EventKind kind, bool withContacts);

    void Step(float dt);

    void DeliverPendingExits();

    void Deliver(const Event3D& e);

    void Send(const Event3D& e, const Ref<Collider>& self, const Ref<Collider>& other, const Ref<Rigidbody>& selfBody,
              const Ref<Rigidbody>& otherBody, float normalSign);

    void SendTo(GameObject& go, const Event3D& e, const Ref<Collider>& other, Collision& col);

    void Removed(Collider& c);

    void Destroyed(Collider& c);

    // ---- flat user-interface colliders ------------------------------------------------

    void Step2D();

    void Deliver2D(const Event2D& e);

    static void Send2D(EventKind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other);

    void Removed2D(Collider2D& c);

    void Destroyed2D(Collider2D& c);
};

}  // namespace engine
