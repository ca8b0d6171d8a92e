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

namespace {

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
void Diff(const std::vector<P>& before, const std::vector<P>& after, Emit&& emit) {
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
void CallHook(Component& c, const char* hook, F&& f) {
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
void ForEachLive(GameObject& go, const Ref<K>& keep, const char* hook, F&& f) {
    Ref<GameObject> alive(go);
    for (size_t i = 0; alive && keep && i < go.Components().size(); ++i) {
        Component& c = *go.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        CallHook(c, hook, [&] { f(c); });
    }
}

btTransform Pose(const Transform& t, const Vector3& offset) {
    Quaternion q = t.Rotation();
    return btTransform(ToBt(q), ToBt(t.Position() + q * offset));
}

btTransform ObjectFrame(const Transform& t) { return btTransform(ToBt(t.Rotation()), ToBt(t.Position())); }

// A joint limit in degrees as Bullet's span in radians, held to 0 to 180 degrees.
float SpanOf(float degrees) {
    if (!(degrees > 0)) return 0;
    return glm::radians(std::min(degrees, 180.0f));
}

// Linear drag as game designers expect it (v /= 1 + drag·dt per step), in Bullet's damping terms.
float DampingFor(float drag, float dt) {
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

bool ByIndex(const PhysicsProxy* a, const PhysicsProxy* b) { return a->index < b->index; }
bool ByKey(const PhysicsProxy* a, const PhysicsProxy* b) { return a->key < b->key; }

// Objects are rebuilt in the order they were made, not where the heap put them:
// the order they join Bullet in decides its pair order, and with it how a run plays.
void SortByInstance(std::vector<GameObject*>& objects) {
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

}  // namespace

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

    void RemoveProxy(PhysicsProxy& p) {
        BodyChanged(p);
        if (btRigidBody* b = p.Body()) {
            UntieBody(*b);
            if (p.kind == ProxyKind::Dynamic) {
                p.body->velocity = FromBt(b->getLinearVelocity());
                p.body->angularVelocity = FromBt(b->getAngularVelocity());
            }
            if (pending.Has(p)) pending.Remove(p);
            else if (heldOut.Has(p)) heldOut.Remove(p);
            else if (droppingAll) world.btCollisionWorld::removeCollisionObject(b);
            else world.removeRigidBody(b);
            p.body->proxy = nullptr;
        } else if (pending.Has(p)) {
            pending.Remove(p);
        } else {
            world.removeCollisionObject(p.object.get());
        }
        if (p.collider && p.collider->proxy == &p) p.collider->proxy = nullptr;
        Unwatch(p);
        moving.Remove(p);
        awake.Remove(p);
        size_t i = p.index;
        if (i != proxies.size() - 1) {
            std::swap(proxies[i], proxies.back());
            proxies[i]->index = i;
        }
        proxies.pop_back();
        if (proxies.empty()) droppingAll = false;
    }

    // The whole world is about to empty (its scene unloads): Bullet walks every
    // pair of its cache for each object that leaves and searches its list of
    // moving bodies for each body, so the pairs go first, each from the end of the
    // list, and the list of moving bodies at once. The objects themselves leave
    // as their components go, in the same order as ever; none joins meanwhile.
    void StartDroppingAll() {
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
        while (pairs.size() > 0) {
            btBroadphasePair& last = pairs[pairs.size() - 1];
            cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher);
        }
        world.ForgetMovingBodies();
        droppingAll = !proxies.empty();
    }

    PhysicsProxy& MakeProxy(GameObject& go, Collider* col, Rigidbody* body, Rigidbody* attached) {
        auto p = std::make_unique<PhysicsProxy>();
        Transform& t = go.GetTransform();
        p->collider = col;
        p->body = body;
        p->attached.Reset(attached);
        p->gameObject = &go;
        p->transform = &t;
        p->layer = go.Layer();
        p->version = t.Version();
        p->scale = t.LossyScale();
        p->trigger = col ? col->isTrigger : true;
        p->shapeKey = col ? col->ShapeKey() : Vector4(0);
        p->center = col ? col->center : Vector3(0);
        p->offset = p->center * p->scale;
        p->shape = col ? col->MakeShape(p->scale) : std::make_unique<btSphereShape>(0.01f);
        p->awakeSteps = 1;
        btTransform xf = Pose(t, p->offset);
        int flags = p->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (body) {
            p->kind = body->isKinematic ? ProxyKind::Kinematic : ProxyKind::Dynamic;
            float mass = p->kind == ProxyKind::Dynamic ? std::max(body->mass, 1e-4f) : 0.0f;
            btVector3 inertia(0, 0, 0);
            if (mass > 0) p->shape->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p->shape.get(), inertia);
            info.m_startWorldTransform = xf;
            info.m_friction = 0.6f;
            info.m_rollingFriction = 0.0f;
            auto rb = std::make_unique<btRigidBody>(info);
            if (p->kind == ProxyKind::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            rb->setCollisionFlags(rb->getCollisionFlags() | flags);
            rb->setDamping(DampingFor(body->drag, stepDt), DampingFor(body->angularDrag, stepDt));
            if (body->freezeRotation) rb->setAngularFactor(0);
            if (!body->useGravity) {
                rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                rb->setGravity(btVector3(0, 0, 0));
            }
            if (p->kind == ProxyKind::Dynamic) {
                rb->setLinearVelocity(ToBt(body->velocity));
                rb->setAngularVelocity(ToBt(body->angularVelocity));
            }
            rb->setUserPointer(p.get());
            p->object = std::move(rb);
            body->proxy = p.get();
        } else {
            auto obj = std::make_unique<btCollisionObject>();
            obj->setCollisionShape(p->shape.get());
            obj->setWorldTransform(xf);
            obj->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            obj->setUserPointer(p.get());
            p->object = std::move(obj);
        }
        if (col) {
            col->proxy = p.get();
            p->colliderId = col->InstanceId();
        }
        p->key = col ? p->colliderId : body->InstanceId();
        BodyChanged(*p);
        p->index = proxies.size();
        pending.Add(*p);
        if (p->kind == ProxyKind::Dynamic) moving.Add(*p);
        if (p->kind == ProxyKind::Static) awake.Add(*p);
        Watch(*p);
        proxies.push_back(std::move(p));
        return *proxies.back();
    }

    void TransformChanged(Transform&, uint32_t slot) override { MarkSlot(slot); }

    void MarkSlot(uint32_t slot) {
        Watched& w = watched[slot];
        if (w.dirty) return;
        w.dirty = true;
        dirtySlots.push_back(slot);
    }

    void Watch(PhysicsProxy& p) {
        Transform& t = *p.transform;
        uint32_t slot;
        if (t.Watcher() == this) {
            slot = t.WatchSlot();
        } else if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<uint32_t>(watched.size());
            watched.emplace_back();
        }
        Watched& w = watched[slot];
        w.transform = &t;
        w.proxies.push_back(&p);
        t.SetWatcher(this, slot);
        p.watchSlot = slot;
        MarkSlot(slot);
    }

    void Unwatch(PhysicsProxy& p) {
        Watched& w = watched[p.watchSlot];
        std::erase(w.proxies, &p);
        if (!w.proxies.empty()) return;
        if (w.transform && w.transform->Watcher() == this) w.transform->SetWatcher(nullptr);
        w.transform = nullptr;
        // A slot still in the dirty list stays marked there; the sync skips it while it is free.
        freeSlots.push_back(p.watchSlot);
    }

    // The proxies a sync looks at, in the world's own order (so Bullet sees the
    // same changes in the same order as if every proxy had been looked at). Each
    // is marked by its place among the proxies, and the marks are read in order:
    // the list comes out sorted and without repeats, with no sort.
    void GatherChanged() {
        syncScratch.clear();
        syncMarks.resize((proxies.size() + 63) / 64);
        auto mark = [this](const PhysicsProxy& p) { syncMarks[p.index >> 6] |= uint64_t(1) << (p.index & 63); };
        for (uint32_t slot : dirtySlots) {
            Watched& w = watched[slot];
            w.dirty = false;
            if (w.transform) w.transform->WatcherCaughtUp();
            for (PhysicsProxy* p : w.proxies) mark(*p);
        }
        dirtySlots.clear();
        // Dynamic bodies are looked at every time; most have moved, and are marked already.
        for (PhysicsProxy* p : moving.Items()) mark(*p);
        for (size_t word = 0; word < syncMarks.size(); ++word) {
            for (uint64_t bits = syncMarks[word]; bits; bits &= bits - 1)
                syncScratch.push_back(proxies[word * 64 + static_cast<size_t>(std::countr_zero(bits))].get());
            syncMarks[word] = 0;
        }
    }

    // Whether components of a type are colliders, asked of dynamic_cast once per type:
    // crate parts are rebuilt every step they shrink, and each rebuild looks at every
    // component of the part's object.
    std::unordered_map<const ComponentType*, bool> colliderTypes;

    Collider* AsCollider(Component* c) {
        auto [it, added] = colliderTypes.try_emplace(&c->Type(), false);
        if (added) it->second = dynamic_cast<Collider*>(c) != nullptr;
        return it->second ? static_cast<Collider*>(c) : nullptr;
    }

    bool HasCollider(const GameObject& go) {
        for (const auto& c : go.Components())
            if (AsCollider(c.get())) return true;
        return false;
    }

    std::vector<Collider*> rebuildColliders;

    void Rebuild(GameObject& go) {
        std::vector<Collider*>& colliders = rebuildColliders;
        colliders.clear();
        for (const auto& c : go.Components())
            if (Collider* col = AsCollider(c.get())) colliders.push_back(col);
        Rigidbody* body = go.GetComponent<Rigidbody>();
        for (Collider* c : colliders)
            if (c->proxy) RemoveProxy(*c->proxy);
        if (body && body->proxy) RemoveProxy(*body->proxy);
        if (!go.ActiveInHierarchy() || go.IsDestroyed() || go.DormantInHierarchy()) return;

        std::erase_if(colliders, [](Collider* c) { return !c->IsActiveAndEnabled(); });
        if (body && !body->IsActiveAndEnabled()) body = nullptr;
        Collider* shape = nullptr;
        if (body) {
            for (Collider* c : colliders)
                if (!c->isTrigger) {
                    shape = c;
                    break;
                }
            if (!shape && !colliders.empty()) shape = colliders.front();
            MakeProxy(go, shape, body, body);
        }
        Rigidbody* attached = body;
        if (!attached)
            for (Transform* t = go.GetTransform().Parent(); t && !attached; t = t->Parent()) {
                Rigidbody* r = t->GetGameObject().GetComponent<Rigidbody>();
                if (r && r->IsActiveAndEnabled()) attached = r;
            }
        for (Collider* c : colliders)
            if (c != shape) MakeProxy(go, c, nullptr, attached);
    }

    void Sync() {
        rebuildQueue.clear();
        GatherChanged();
        for (PhysicsProxy* pp : syncScratch) {
            PhysicsProxy& p = *pp;
            if (p.gameObject->Layer() != p.layer ||
                (p.collider && (p.collider->isTrigger != p.trigger || p.collider->ShapeKey() != p.shapeKey ||
                                p.collider->center != p.center)) ||
                (p.body && p.body->isKinematic != (p.kind == ProxyKind::Kinematic))) {
                rebuildQueue.push_back(p.gameObject);
                continue;
            }
            uint64_t v = p.transform->Version();
            if (v == p.version) continue;
            p.version = v;
            if (p.transform->LossyScale() != p.scale) {
                rebuildQueue.push_back(p.gameObject);
                continue;
            }
            btTransform xf = Pose(*p.transform, p.offset);
            p.object->setWorldTransform(xf);
            if (p.kind == ProxyKind::Dynamic) p.object->setInterpolationWorldTransform(xf);
            Wake(p);
            if (pending.Has(p)) p.movedWhilePending = true;
            else if (!heldOut.Has(p)) world.updateSingleAabb(p.object.get());
        }
        if (!rebuildQueue.empty()) {
            SortByInstance(rebuildQueue);
            rebuildNow.swap(rebuildQueue);
            for (GameObject* go : rebuildNow) Rebuild(*go);
            rebuildNow.clear();
        }
        AddPending();
    }

    void AddPending() {
        if (pending.Items().empty() || droppingAll) return;
        syncScratch.assign(pending.Items().begin(), pending.Items().end());
        std::sort(syncScratch.begin(), syncScratch.end(), ByKey);
        for (PhysicsProxy* p : syncScratch) {
            pending.Remove(*p);
            // Bullet puts bodies without mass to sleep as they join, where they would never
            // meet what sleeps beside them: they wake, as a dynamic body that moved since it was made.
            if (!p->collider && p->kind == ProxyKind::Kinematic) heldOut.Add(*p);
            else if (btRigidBody* b = p->Body()) world.addRigidBody(b, 1, -1);
            else world.addCollisionObject(p->object.get(), 1, -1);
            if (p->kind != ProxyKind::Dynamic || p->movedWhilePending) Wake(*p);
        }
    }

    void WriteBack() {
        PutStillObjectsToSleep();
        // Parents before children, as a child's pose is kept relative to its parent.
        moving.Sort(ByIndex);
        for (PhysicsProxy* pp : moving.Items()) {
            PhysicsProxy& p = *pp;
            if (p.kind != ProxyKind::Dynamic || !p.object->isActive()) continue;
            const btTransform& xf = p.object->getWorldTransform();
            Quaternion q = FromBt(xf.getRotation());
            p.transform->SetPositionAndRotation(FromBt(xf.getOrigin()) - q * p.offset, q);
            p.version = p.transform->Version();
        }
    }

    // ---- objects moved by their transform only -------------------------------------

    // Bullet never puts a kinematic body to sleep once it has moved, and an awake one
    // costs every step: its velocity, its bounding box, and the narrow phase of every
    // pair it is in, however long it has been still. Here static colliders and
    // kinematic bodies sleep once they have been still for a while, and wake the step
    // their transform moves; each is awake for its first steps in the world (made,
    // or made again). A sleeping one still meets whatever is awake; two sleeping ones
    // keep the contacts they had, which is what they would find again, as neither moved.
    //
    // A kinematic body waits one still step more than a static collider: Bullet gives
    // it the velocity of its move in the step it moved and that of standing still in
    // the step after, and it keeps the velocity it has when it falls asleep (bodies it
    // pushes, and the relative velocity of its collisions, read it). Dynamic bodies
    // resting on a sleeping one may fall asleep on it, as on the ground.
    static int StillStepsBeforeSleep(ProxyKind kind) { return kind == ProxyKind::Kinematic ? 2 : 1; }

    void Wake(PhysicsProxy& p) {
        p.object->activate(true);
        if (p.kind == ProxyKind::Dynamic) return;
        p.awakeSteps = StillStepsBeforeSleep(p.kind);
        awake.Add(p);
    }

    void PutStillObjectsToSleep() {
        // Backwards, as a proxy leaving the list takes the place of the last one.
        for (size_t i = awake.Items().size(); i-- > 0;) {
            PhysicsProxy& p = *awake.Items()[i];
            if (--p.awakeSteps > 0) continue;
            p.object->setActivationState(ISLAND_SLEEPING);
            awake.Remove(p);
        }
    }

    // Bullet counts how long each body has been still and lets it sleep past one
    // wait for all; a dynamic body whose own wait is over is moved to the end of
    // that one, so it sleeps after this step if it is still still.
    void HurrySleepers() {
        for (PhysicsProxy* p : moving.Items()) {
            btRigidBody* b = p->Body();
            if (!b->isActive()) continue;
            const Rigidbody& body = *p->body;
            b->setSleepingThresholds(body.sleepVelocity, body.sleepAngularVelocity);
            if (body.sleepDelay < gDeactivationTime && b->getDeactivationTime() >= body.sleepDelay)
                b->setDeactivationTime(gDeactivationTime);
        }
    }

    // ---- joints -------------------------------------------------------------------

    void Untie(JointLink& link) {
        if (!link.constraint) return;
        world.removeConstraint(link.constraint.get());
        link.constraint.reset();
    }

    void UntieBody(const btRigidBody& body) {
        for (auto& link : joints)
            if (link.constraint &&
                (&link.constraint->getRigidBodyA() == &body || &link.constraint->getRigidBodyB() == &body))
                Untie(link);
    }

    void TieJoints() {
        std::erase_if(joints, [this](JointLink& link) {
            if (link.joint) return false;
            Untie(link);
            return true;
        });
        for (auto& link : joints)
            if (!link.constraint && (!link.tried || link.triedConnected != link.joint->connectedBody.Get())) Tie(link);
    }

    // A body a joint ties is solved by Bullet, so it joins the world.
    void JoinHeldOut(PhysicsProxy& p) {
        if (!heldOut.Has(p)) return;
        heldOut.Remove(p);
        world.addRigidBody(p.Body(), 1, -1);
    }

    // A body's proxy made or let go: joints on its object or naming it may tie now.
    void BodyChanged(const PhysicsProxy& p) {
        if (!p.body) return;
        for (auto& link : joints) {
            const Joint* j = link.joint.Get();
            if (!link.tried || !j) continue;
            if (&j->GetGameObject() == p.gameObject || j->connectedBody.Get() == p.body) link.tried = false;
        }
    }

    static void TakeRestPose(JointLink& link, const Transform& own, const Transform& connected) {
        const Joint& j = *link.joint;
        Vector3 axis = j.GetTransform().TransformDirection(j.axis);
        float len = glm::length(axis);
        axis = len > 1e-6f ? axis / len : j.GetTransform().Rotation() * Vector3(0, 1, 0);
        // Bullet twists about the frame's x axis.
        btTransform frame(shortestArcQuat(btVector3(1, 0, 0), ToBt(axis)), ToBt(j.GetTransform().TransformPoint(j.anchor)));
        link.inOwn = ObjectFrame(own).inverse() * frame;
        link.inConnected = ObjectFrame(connected).inverse() * frame;
        link.posed = true;
    }

    void Tie(JointLink& link) {
        Joint& j = *link.joint;
        Rigidbody* connected = j.connectedBody.Get();
        link.tried = true;
        link.triedConnected = connected;
        if (!j.IsActiveAndEnabled()) return;
        Rigidbody* own = j.GetGameObject().GetComponent<Rigidbody>();
        PhysicsProxy* a = own ? own->proxy : nullptr;
        PhysicsProxy* b = connected ? connected->proxy : nullptr;
        if (!a || !b || a == b || !a->Body() || !b->Body()) return;
        if (a->kind != ProxyKind::Dynamic && b->kind != ProxyKind::Dynamic) return;
        for (PhysicsProxy* p : {a, b}) JoinHeldOut(*p);
        if (!link.posed) TakeRestPose(link, *a->transform, *b->transform);
        // A body sits at its object's frame moved by its shape's offset.
        btTransform inA = btTransform(btQuaternion::getIdentity(), ToBt(-a->offset)) * link.inOwn;
        btTransform inB = btTransform(btQuaternion::getIdentity(), ToBt(-b->offset)) * link.inConnected;
        link.constraint = std::make_unique<LimitedBallJoint>(*a->Body(), *b->Body(), inA, inB);
        link.constraint->setUserConstraintId(static_cast<int>(j.InstanceId()));  // its place in the solver
        link.constraint->SetLimits(SpanOf(j.swingLimit), SpanOf(j.twistLimit));
        if (j.solverIterations > 0) link.constraint->setOverrideNumSolverIterations(j.solverIterations);
        world.addConstraint(link.constraint.get(), true);
        for (btRigidBody* body : {a->Body(), b->Body()}) {
            // The joint holds a tied body's spin; Bullet's gyroscopic term for it only costs time.
            body->setFlags(body->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            body->activate(true);
        }
    }

    // ---- pairs and events -----------------------------------------------------------

    void CollectPairs() {
        next.clear();
        contactStore.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int count = m->getNumContacts();
            if (!count) continue;
            PhysicsProxy* p0 = ProxyOf(m->getBody0());
            PhysicsProxy* p1 = ProxyOf(m->getBody1());
            if (!p0 || !p1 || !p0->collider || !p1->collider) continue;
            bool trigger = p0->trigger || p1->trigger;
            if (trigger) {
                bool inside = false;
                for (int k = 0; k < count && !inside; ++k) inside = m->getContactPoint(k).getDistance() < 0;
                if (!inside) continue;
            }
            Pair& pair = next.emplace_back();  // made in place: a pair is a cache line
            bool flip = p0->colliderId > p1->colliderId;
            pair.pa = flip ? p1 : p0;
            pair.pb = flip ? p0 : p1;
            pair.a = pair.pa->collider;
            pair.b = pair.pb->collider;
            pair.ka = flip ? p1->colliderId : p0->colliderId;
            pair.kb = flip ? p0->colliderId : p1->colliderId;
            pair.trigger = trigger;
            pair.resting = !m->getBody0()->isActive() && !m->getBody1()->isActive() &&
                           (p0->kind == ProxyKind::Dynamic || p1->kind == ProxyKind::Dynamic);
            if (!trigger) ReadContacts(*m, flip, pair);
            pair.manifold = static_cast<uint32_t>(i);
        }
        bool sorted = std::adjacent_find(next.begin(), next.end(), [](const Pair& x, const Pair& y) {
                          return !(x < y);
                      }) == next.end();
        if (sorted) return;
        // Not met while one manifold stands for two colliders; kept so that a pair is told once.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
                   next.end());
    }

    void ReadContacts(const btPersistentManifold& m, bool flip, Pair& pair) {
        pair.contactCount = std::min(m.getNumContacts(), 4);
        pair.contactIndex = static_cast<int>(contactStore.size());
        auto& contacts = contactStore.emplace_back();
        for (int k = 0; k < pair.contactCount; ++k) {
            const btManifoldPoint& cp = m.getContactPoint(k);
            ContactPoint& c = contacts[static_cast<size_t>(k)];
            c.point = (FromBt(cp.getPositionWorldOnA()) + FromBt(cp.getPositionWorldOnB())) * 0.5f;
            c.normal = FromBt(cp.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
            c.separation = cp.getDistance();
        }
    }

    static Rigidbody* BodyOf(Collider* c) { return c && c->proxy ? c->proxy->attached.Get() : nullptr; }

    // Most pairs stay touching step after step (a pickup in its holder, a hazard
    // on the road) and nothing of theirs hears it: such stays are not sent at all.
    // The objects a stay would reach are looked at as the pairs are read, every
    // component of theirs, switched on or not; what was found is kept on the
    // collider's proxy until a component joins or leaves some object.
    static void ReadHearers(const GameObject& go, PhysicsProxy& p) {
        for (const auto& c : go.Components()) {
            p.hearsTriggerStay |= c->Type().hearsTriggerStay;
            p.hearsCollisionStay |= c->Type().hearsCollisionStay;
        }
    }

    // For the record of a collider.
    static bool HearsStay(PhysicsProxy& p, bool trigger) {
        if (p.hearsChecked != GameObject::ComponentChanges()) {
            p.hearsChecked = GameObject::ComponentChanges();
            p.hearsTriggerStay = p.hearsCollisionStay = false;
            const GameObject& go = p.collider->GetGameObject();
            ReadHearers(go, p);
            Rigidbody* body = p.attached.Get();
            if (body && &body->GetGameObject() != &go) ReadHearers(body->GetGameObject(), p);
        }
        return trigger ? p.hearsTriggerStay : p.hearsCollisionStay;
    }

    // Only for a pair of this step, whose records are those of its colliders.
    static bool AnyoneHearsStay(const Pair& p) { return HearsStay(*p.pa, p.trigger) || HearsStay(*p.pb, p.trigger); }

    // Contacts are looked up only for pairs of this step; a pair that left has none.
    Event3D MakeEvent(const Pair& p, EventKind kind, bool withContacts) {
        Event3D e{kind, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), Ref<Rigidbody>(BodyOf(p.a)),
                  Ref<Rigidbody>(BodyOf(p.b))};
        if (withContacts && p.contactIndex >= 0) {
            e.contactCount = p.contactCount;
            e.contacts = contactStore[static_cast<size_t>(p.contactIndex)];
        }
        return e;
    }

    void Step(float dt) {
        stepDt = dt;
        unloading = nullptr;
        droppingAll = false;
        DeliverPendingExits();
        Sync();
        TieJoints();
        HurrySleepers();
        // What Bullet's step does for a kinematic body that meets nothing: its velocity from its move.
        for (PhysicsProxy* p : heldOut.Items())
            if (p->object->getActivationState() != ISLAND_SLEEPING) p->Body()->saveKinematicState(dt);
        world.stepSimulation(dt, 0, dt);
        WriteBack();
        CollectPairs();
        events.clear();
        Diff(current, next, [&](const Pair& p, EventKind k) {
            if (k == EventKind::Stay && (p.resting || !AnyoneHearsStay(p))) return;
            events.push_back(MakeEvent(p, k, k != EventKind::Exit));
        });
        current.swap(next);
        for (size_t i = 0; i < events.size(); ++i) Deliver(events[i]);
        events.clear();
        Step2D();
    }

    void DeliverPendingExits() {
        exitBatch.clear();
        exitBatch.swap(pendingExits);
        for (auto& e : exitBatch) Deliver(e);
        exitBatch.clear();
    }

    void Deliver(const Event3D& e) {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) return;
        if (e.kind != EventKind::Exit && (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())) return;
        Send(e, e.a, e.b, e.ra, e.rb, 1.0f);
        Send(e, e.b, e.a, e.rb, e.ra, -1.0f);
    }

    // One side of an event: the receiver's object, and its body's object when that is another.
    void Send(const Event3D& e, const Ref<Collider>& self, const Ref<Collider>& other, const Ref<Rigidbody>& selfBody,
              const Ref<Rigidbody>& otherBody, float normalSign) {
        if (!self || !other) return;
        GameObject* first = &self->GetGameObject();
        GameObject* second = selfBody && &selfBody->GetGameObject() != first ? &selfBody->GetGameObject() : nullptr;
        Collision col;
        if (!e.trigger) {
            col.collider = other.Get();
            col.rigidbody = otherBody.Get();
            col.gameObject = &other->GetGameObject();
            Vector3 vo = otherBody ? otherBody->Velocity() : Vector3(0);
            Vector3 vs = selfBody ? selfBody->Velocity() : Vector3(0);
            col.relativeVelocity = vo - vs;
            col.contactCount = e.contactCount;
            col.contacts = e.contacts;
            for (auto& c : col.contacts) c.normal *= normalSign;
        }
        Ref<GameObject> secondRef(second);
        SendTo(*first, e, other, col);
        if (second && secondRef && self) SendTo(*second, e, other, col);
    }

    void SendTo(GameObject& go, const Event3D& e, const Ref<Collider>& other, Collision& col) {
        if (e.trigger) {
            switch (e.kind) {
                case EventKind::Enter:
                    ForEachLive(go, other, "OnTriggerEnter", [&](Component& c) { c.OnTriggerEnter(*other); });
                    break;
                case EventKind::Stay:
                    ForEachLive(go, other, "OnTriggerStay", [&](Component& c) { c.OnTriggerStay(*other); });
                    break;
                case EventKind::Exit:
                    ForEachLive(go, other, "OnTriggerExit", [&](Component& c) { c.OnTriggerExit(*other); });
                    break;
            }
            return;
        }
        switch (e.kind) {
            case EventKind::Enter:
                ForEachLive(go, other, "OnCollisionEnter", [&](Component& c) { c.OnCollisionEnter(col); });
                break;
            case EventKind::Stay:
                ForEachLive(go, other, "OnCollisionStay", [&](Component& c) { c.OnCollisionStay(col); });
                break;
            case EventKind::Exit:
                ForEachLive(go, other, "OnCollisionExit", [&](Component& c) { c.OnCollisionExit(col); });
                break;
        }
    }

    void Removed(Collider& c) {
        if (c.proxy) {
            GameObject& go = c.GetGameObject();
            Rebuild(go);
        }
        if (unloading == &c.GetScene()) return;
        uint64_t id = c.InstanceId();
        for (const Pair& p : current)
            if (p.ka == id || p.kb == id) pendingExits.push_back(MakeEvent(p, EventKind::Exit, false));
        std::erase_if(current, [id](const Pair& p) { return p.ka == id || p.kb == id; });
    }

    void Destroyed(Collider& c) {
        const Anchor* me = c.GetAnchor();
        std::vector<Event3D> now;
        for (auto& e : pendingExits)
            if (e.a.GetAnchor() == me || e.b.GetAnchor() == me) now.push_back(e);
        if (now.empty()) return;
        std::erase_if(pendingExits, [me](const Event3D& e) { return e.a.GetAnchor() == me || e.b.GetAnchor() == me; });
        for (auto& e : now) Deliver(e);
    }

    // ---- flat user-interface colliders ------------------------------------------------

    void Step2D() {
        flatExitBatch.clear();
        flatExitBatch.swap(flatPendingExits);
        for (auto& e : flatExitBatch) Deliver2D(e);
        flatExitBatch.clear();

        flatNext.clear();
        for (size_t i = 0; i < flat.size(); ++i)
            for (size_t j = i + 1; j < flat.size(); ++j) {
                Collider2D* a = flat[i];
                Collider2D* b = flat[j];
                if (!a->isTrigger && !b->isTrigger) continue;
                if (&a->GetGameObject() == &b->GetGameObject()) continue;
                if (!owner.LayersCollide(a->GetGameObject().Layer(), b->GetGameObject().Layer())) continue;
                if (!Overlap2D(*a, *b)) continue;
                if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
                flatNext.push_back(Pair2D{a->InstanceId(), b->InstanceId(), a, b});
            }
        std::sort(flatNext.begin(), flatNext.end());
        flatEvents.clear();
        Diff(flatCurrent, flatNext, [&](const Pair2D& p, EventKind k) {
            flatEvents.push_back(Event2D{k, Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)});
        });
        flatCurrent.swap(flatNext);
        for (size_t i = 0; i < flatEvents.size(); ++i) Deliver2D(flatEvents[i]);
        flatEvents.clear();
    }

    void Deliver2D(const Event2D& e) {
        if (!e.a || !e.b) return;
        if (e.kind != EventKind::Exit && (!e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled())) return;
        Send2D(e.kind, e.a, e.b);
        Send2D(e.kind, e.b, e.a);
    }

    static void Send2D(EventKind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
        if (!self || !other) return;
        GameObject& go = self->GetGameObject();
        switch (kind) {
            case EventKind::Enter:
                ForEachLive(go, other, "OnTriggerEnter2D", [&](Component& c) { c.OnTriggerEnter2D(*other); });
                break;
            case EventKind::Stay:
                ForEachLive(go, other, "OnTriggerStay2D", [&](Component& c) { c.OnTriggerStay2D(*other); });
                break;
            case EventKind::Exit:
                ForEachLive(go, other, "OnTriggerExit2D", [&](Component& c) { c.OnTriggerExit2D(*other); });
                break;
        }
    }

    void Removed2D(Collider2D& c) {
        std::erase(flat, &c);
        if (unloading == &c.GetScene()) return;
        uint64_t id = c.InstanceId();
        for (const Pair2D& p : flatCurrent)
            if (p.ka == id || p.kb == id)
                flatPendingExits.push_back(Event2D{EventKind::Exit, Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)});
        std::erase_if(flatCurrent, [id](const Pair2D& p) { return p.ka == id || p.kb == id; });
    }

    void Destroyed2D(Collider2D& c) {
        const Anchor* me = c.GetAnchor();
        std::vector<Event2D> now;
        for (auto& e : flatPendingExits)
            if (e.a.GetAnchor() == me || e.b.GetAnchor() == me) now.push_back(e);
        if (now.empty()) return;
        std::erase_if(flatPendingExits,
                      [me](const Event2D& e) { return e.a.GetAnchor() == me || e.b.GetAnchor() == me; });
        for (auto& e : now) Deliver2D(e);
    }
};

// ---- PhysicsWorld -------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    for (auto& row : matrix) row = 0xFFFFFFFFu;
    impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Of(const GameObject& go) {
    Runtime* rt = go.GetScene().GetRuntime();
    return rt ? rt->Get<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Get<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::FixedStep(float dt) { impl->Step(dt); }

void PhysicsWorld::SceneUnloading(Scene& scene) {
    // The scene's objects go next; nothing of theirs is reported any more.
    impl->unloading = &scene;
    bool all = std::all_of(impl->proxies.begin(), impl->proxies.end(),
                           [&](const auto& p) { return &p->gameObject->GetScene() == &scene; });
    if (all) impl->StartDroppingAll();
    impl->current.clear();
    impl->pendingExits.clear();
    impl->flatCurrent.clear();
    impl->flatPendingExits.clear();
}

void PhysicsWorld::DormancyChanged(GameObject& root) { RebuildTree(root); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    gravity = g;
    impl->world.setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return;
    if (ignore) {
        matrix[a] &= ~(1u << b);
        matrix[b] &= ~(1u << a);
    } else {
        matrix[a] |= 1u << b;
        matrix[b] |= 1u << a;
    }
    // Pairs are filtered when they form: rebuild what is on either layer.
    std::vector<GameObject*> touched;
    for (auto& p : impl->proxies)
        if (p->layer == a || p->layer == b) touched.push_back(p->gameObject);
    SortByInstance(touched);
    for (GameObject* go : touched) impl->Rebuild(*go);
}

void PhysicsWorld::SyncTransforms() { impl->Sync(); }

size_t PhysicsWorld::ProxyCount() const { return impl->proxies.size(); }
size_t PhysicsWorld::BulletObjectCount() const { return static_cast<size_t>(impl->world.getNumCollisionObjects()); }
size_t PhysicsWorld::PairCount() const { return impl->current.size(); }
size_t PhysicsWorld::ManifoldCount() const { return static_cast<size_t>(impl->dispatcher.getNumManifolds()); }

void PhysicsWorld::RebalanceBroadphase() { impl->broadphase.Rebalance(); }

void PhysicsWorld::Rebuild(GameObject& go) { impl->Rebuild(go); }

void PhysicsWorld::RebuildTree(GameObject& root) {
    root.Walk([this](const GameObject& o) {
        auto& go = const_cast<GameObject&>(o);
        if (impl->HasCollider(go) || go.GetComponent<Rigidbody>()) impl->Rebuild(go);
        return true;
    });
}

void PhysicsWorld::ColliderRemoved(Collider& c) { impl->Removed(c); }
void PhysicsWorld::ColliderDestroyed(Collider& c) { impl->Destroyed(c); }
void PhysicsWorld::Add2D(Collider2D& c) {
    if (std::find(impl->flat.begin(), impl->flat.end(), &c) == impl->flat.end()) impl->flat.push_back(&c);
}
void PhysicsWorld::Remove2D(Collider2D& c) { impl->Removed2D(c); }
void PhysicsWorld::Collider2DDestroyed(Collider2D& c) { impl->Destroyed2D(c); }

void PhysicsWorld::JointAdded(Joint& j) {
    for (auto& link : impl->joints)
        if (link.key == &j && link.joint) {
            link.tried = false;
            return;
        }
    JointLink link;
    link.joint.Reset(&j);
    link.key = &j;
    impl->joints.push_back(std::move(link));
}

void PhysicsWorld::JointRemoved(Joint& j) {
    std::erase_if(impl->joints, [&](JointLink& link) {
        if (link.key != &j) return false;
        impl->Untie(link);
        return true;
    });
}

bool PhysicsWorld::JointConnected(const Joint& j) const {
    for (const auto& link : impl->joints)
        if (link.key == &j && link.constraint) return true;
    return false;
}

// ---- queries ---------------------------------------------------------------------------

namespace {

bool Accepts(const btCollisionObject* obj, uint32_t mask, bool triggers) {
    PhysicsProxy* p = ProxyOf(obj);
    if (!p || !p->collider) return false;
    if (!triggers && p->trigger) return false;
    return (mask >> (p->gameObject->Layer() & 31)) & 1u;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    uint32_t mask;
    bool triggers;
    btScalar best = 1;
    uint64_t bestKey = 0;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    // Of two hits at the same distance the lower key wins, in whatever order Bullet's
    // tree finds them: Bullet tells only nearer hits, so the bar is kept a hair past the best.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsProxy* p = ProxyOf(r.m_collisionObject);
        uint64_t key = p ? p->key : 0;
        bool wins = !hasHit() || r.m_hitFraction < best || (r.m_hitFraction == best && key < bestKey);
        if (wins) {
            ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
            best = r.m_hitFraction;
            bestKey = key;
        }
        m_closestHitFraction = std::nextafter(best, btScalar(2));
        return m_closestHitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* p, uint32_t m, bool t) : probe(p), mask(m), triggers(t) {}
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    std::vector<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (PhysicsProxy* p = ProxyOf(o); p && p->collider)
            if (std::find(found.begin(), found.end(), p->collider) == found.end()) found.push_back(p->collider);
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    if (!(len > 1e-8f) || !(maxDistance > 0)) return std::nullopt;
    impl->Sync();
    Vector3 dir = direction / len;
    float reach = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
    RayCallback cb(from, to, layerMask, hitTriggers);
    impl->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    PhysicsProxy* p = ProxyOf(cb.m_collisionObject);
    if (!p || !p->collider) return std::nullopt;
    RaycastHit hit;
    hit.collider = p->collider;
    hit.rigidbody = p->attached.Get();
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
    hit.distance = cb.best * reach;
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    impl->Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(&probe, layerMask, hitTriggers);
    impl->world.contactTest(&probe, cb);
    // In the order they were made, not the order Bullet's tree holds them in.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
    return std::move(cb.found);
}

std::vector<GameObject*> PhysicsWorld::OverlapSphereObjects(const Vector3& centre, float radius, uint32_t layerMask,
                                                         bool hitTriggers) {
    std::vector<GameObject*> out;
    for (Collider* c : OverlapSphere(centre, radius, layerMask, hitTriggers)) {
        GameObject* go = &c->GetGameObject();
        if (std::find(out.begin(), out.end(), go) == out.end()) out.push_back(go);
    }
    return out;
}

namespace Physics {

std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                  uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Raycast(origin, direction, maxDistance, layerMask, hitTriggers) : std::nullopt;
}

std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphere(centre, radius, layerMask, hitTriggers) : std::vector<Collider*>{};
}

std::vector<GameObject*> OverlapSphereObjects(const Vector3& centre, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapSphereObjects(centre, radius, layerMask, hitTriggers) : std::vector<GameObject*>{};
}

void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && !w->LayersCollide(a, b);
}

Vector3 Gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Gravity() : Vector3(0, -9.81f, 0);
}

void SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

void SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace Physics

}  // namespace engine
