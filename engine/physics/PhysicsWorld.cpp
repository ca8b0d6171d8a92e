/*
 * Runs the fixed physics step and answers the queries and settings calls of the public
 * PhysicsWorld, which forwards to its Impl. A step pushes changed transforms into Bullet, ties
 * joints, simulates, writes poses back, then compares the touching pairs with the previous step's
 * to tell components what began, lasted or ended. Queries sync first, so they see transforms moved
 * since the last step. The free functions in the Physics namespace act on the current runtime's
 * world and fall back to a harmless default when there is none.
 */
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::Step(float dt) {
    stepDt = dt;
    // An unload is over by the next step, so its marks are cleared and events and additions work
    // normally again.
    unloading = nullptr;
    droppingAll = false;
    DeliverPendingExits();
    // Sync comes before TieJoints because it puts pending bodies into Bullet's world, where a
    // constraint needs them.
    Sync();
    TieJoints();
    HurrySleepers();
    // What Bullet's step does for a kinematic body that meets nothing: its velocity from its move.
    for (PhysicsProxy* p : heldOut.Items())
        if (p->object->getActivationState() != ISLAND_SLEEPING) p->Body()->saveKinematicState(dt);
    // Zero substeps makes Bullet advance exactly once by dt, with no leftover time and no
    // interpolation of poses.
    world.stepSimulation(dt, 0, dt);
    // Poses are written back before events go out, so handlers read the transforms this step
    // produced.
    WriteBack();
    CollectPairs();
    events.clear();
    Diff(current, next, [&](const Pair& p, EventKind k) {
        // Stay events for resting pairs, or pairs nobody listens to, are dropped before an event
        // is built; Enter and Exit are always made.
        if (k == EventKind::Stay && (p.resting || !AnyoneHearsStay(p))) return;
        events.push_back(MakeEvent(p, k, k != EventKind::Exit));
    });
    current.swap(next);
    for (size_t i = 0; i < events.size(); ++i) Deliver(events[i]);
    events.clear();
    Step2D();
}

// ---- PhysicsWorld -------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() {
    // Bit b of row a says whether layers a and b meet; all ones means that everything meets at
    // first.
    for (auto& row : matrix) row = 0xFFFFFFFFu;
    impl = std::make_unique<Impl>(*this);
}

PhysicsWorld::~PhysicsWorld() = default;

// Null when the object's scene has no runtime, so callers must check.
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
    // The quick teardown empties the whole pair cache, so it is used only if every proxy belongs
    // to this scene. An empty world passes the test too, and StartDroppingAll then leaves its flag
    // off.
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

// Both rows change together to keep the matrix symmetric: ignoring 2 and 5 clears bit 5 of row 2
// and bit 2 of row 5. Layers out of range are silently ignored.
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
    // The objects are gathered first because Rebuild removes from and adds to proxies, which would
    // upset a loop over them.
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
        // HasCollider counts disabled colliders as well, so objects whose proxies must only be
        // removed are visited too.
        if (impl->HasCollider(go) || go.GetComponent<Rigidbody>()) impl->Rebuild(go);
        return true;
    });
}

void PhysicsWorld::ColliderRemoved(Collider& c) { impl->Removed(c); }
void PhysicsWorld::ColliderDestroyed(Collider& c) { impl->Destroyed(c); }
// A collider listed twice would form its pairs twice and repeat their events.
void PhysicsWorld::Add2D(Collider2D& c) {
    if (std::find(impl->flat.begin(), impl->flat.end(), &c) == impl->flat.end()) impl->flat.push_back(&c);
}
void PhysicsWorld::Remove2D(Collider2D& c) { impl->Removed2D(c); }
void PhysicsWorld::Collider2DDestroyed(Collider2D& c) { impl->Destroyed2D(c); }

// Adding a joint that is already linked only asks TieJoints to try it again, keeping its rest
// pose. A link whose joint is gone is not reused even if the address matches, since a new joint
// may sit where an old one was.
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

// The link is matched by address alone, and Untie runs before the erase because Bullet's world
// holds a raw pointer to the constraint.
void PhysicsWorld::JointRemoved(Joint& j) {
    std::erase_if(impl->joints, [&](JointLink& link) {
        if (link.key != &j) return false;
        impl->Untie(link);
        return true;
    });
}

// Being registered is not enough: this is true only while Tie's constraint exists.
bool PhysicsWorld::JointConnected(const Joint& j) const {
    for (const auto& link : impl->joints)
        if (link.key == &j && link.constraint) return true;
    return false;
}

// ---- queries ---------------------------------------------------------------------------

namespace {

// Bodies with no collider are never reported. The mask has one bit for each layer: a mask of 4
// shifted right by layer 2 leaves 1, so layer 2 is accepted.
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
        // The hasHit test is needed for a first hit at the very end of the ray: best starts at 1
        // and bestKey at 0, so a fraction of exactly 1 would lose both comparisons.
        bool wins = !hasHit() || r.m_hitFraction < best || (r.m_hitFraction == best && key < bestKey);
        if (wins) {
            ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
            best = r.m_hitFraction;
            bestKey = key;
        }
        // This replaces the bar the base class has just set. After a hit at 0.5 it is the next
        // float above 0.5, so another hit at 0.5 still arrives and its key can be compared.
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
        // Bullet may pass the probe as either object of the pair, so the other one is picked by
        // comparison.
        const btCollisionObject* o = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        // One collider can yield several contact points, so it is added only the first time.
        if (PhysicsProxy* p = ProxyOf(o); p && p->collider)
            if (std::find(found.begin(), found.end(), p->collider) == found.end()) found.push_back(p->collider);
        return 0;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                uint32_t layerMask, bool hitTriggers) {
    float len = glm::length(direction);
    // Written as negations so that NaN fails too, along with a zero direction or a reach that is
    // not positive.
    if (!(len > 1e-8f) || !(maxDistance > 0)) return std::nullopt;
    impl->Sync();
    Vector3 dir = direction / len;
    // The cap turns an infinite maxDistance into a finite end point for Bullet.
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
    // The fraction is taken from best, not from Bullet's bar, which sits slightly past the hit. A
    // fraction of 0.25 over a reach of 40 gives 10.
    hit.distance = cb.best * reach;
    return hit;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask,
                                                   bool hitTriggers) {
    impl->Sync();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe lives on the stack and never joins the world; contactTest only compares it with
    // what is there.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(&probe, layerMask, hitTriggers);
    impl->world.contactTest(&probe, cb);
    // In the order they were made, not the order Bullet's tree holds them in.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->InstanceId() < b->InstanceId(); });
    // found is a member of cb, so without the move it would be copied.
    return std::move(cb.found);
}

std::vector<GameObject*> PhysicsWorld::OverlapSphereObjects(const Vector3& centre, float radius, uint32_t layerMask,
                                                         bool hitTriggers) {
    std::vector<GameObject*> out;
    for (Collider* c : OverlapSphere(centre, radius, layerMask, hitTriggers)) {
        GameObject* go = &c->GetGameObject();
        // An object with several colliders appears once, at the place of its collider with the
        // lowest id.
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

// With no current world the setting is dropped, not remembered for a later one.
void IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}

// Without a world the answer is false, meaning that no layers are ignored.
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
