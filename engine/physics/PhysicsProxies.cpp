// Proxies: a record for each collider and body, made and let go.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

// The caller's reference dies here: pop_back frees the record together with its shape and Bullet
// object, so nothing may use p after this returns.
void PhysicsWorld::Impl::RemoveProxy(PhysicsProxy& p) {
    // Joints that had tried this body become eligible again, so they can tie to the proxy that
    // replaces it after a rebuild.
    BodyChanged(p);
    if (btRigidBody* b = p.Body()) {
        // A constraint refers to both bodies directly, so it has to leave before either of them is
        // freed.
        UntieBody(*b);
        // The velocities go back to the component because MakeProxy starts the next body from
        // them; without this a rebuild would stop a moving body.
        if (p.kind == ProxyKind::Dynamic) {
            p.body->velocity = FromBt(b->getLinearVelocity());
            p.body->angularVelocity = FromBt(b->getAngularVelocity());
        }
        // A body's proxy is either pending, held out or in Bullet's world, and only the last case
        // needs a removal from Bullet. While everything is being dropped, the base class call
        // skips the search of the moving bodies list, which StartDroppingAll has already emptied.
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
    // The collider may already point at another proxy, so its link is cleared only when it still
    // names this one.
    if (p.collider && p.collider->proxy == &p) p.collider->proxy = nullptr;
    Unwatch(p);
    moving.Remove(p);
    awake.Remove(p);
    // Removal costs the same for any place: the last proxy fills the hole. With five proxies,
    // removing index 1 moves the one at 4 to 1 and rewrites its index, which GatherChanged relies
    // on to mark the right bit.
    size_t i = p.index;
    if (i != proxies.size() - 1) {
        std::swap(proxies[i], proxies.back());
        proxies[i]->index = i;
    }
    proxies.pop_back();
    // Once the last proxy is gone, AddPending may put objects into Bullet again.
    if (proxies.empty()) droppingAll = false;
}

// The whole world is about to empty (its scene unloads): Bullet walks every
// pair of its cache for each object that leaves and searches its list of
// moving bodies for each body, so the pairs go first, each from the end of the
// list, and the list of moving bodies at once. The objects themselves leave
// as their components go, in the same order as ever; none joins meanwhile.
void PhysicsWorld::Impl::StartDroppingAll() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    while (pairs.size() > 0) {
        btBroadphasePair& last = pairs[pairs.size() - 1];
        cache->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher);
    }
    world.ForgetMovingBodies();
    // With no proxies there would be no RemoveProxy call to clear the flag, so it stays false.
    droppingAll = !proxies.empty();
}

// Builds the record and its Bullet object but leaves it pending; AddPending decides later whether
// it enters Bullet's world. Without a body the result is a static object, and col may be null only
// when body is set, since the key comes from one of them.
PhysicsProxy& PhysicsWorld::Impl::MakeProxy(GameObject& go, Collider* col, Rigidbody* body, Rigidbody* attached) {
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
    // Bullet places an object at its shape's centre, not at the transform. A center of (0, 1, 0)
    // under a scale of 2 gives an offset of (0, 2, 0), which WriteBack takes off again after
    // rotating it.
    p->offset = p->center * p->scale;
    // Bullet needs a shape even for a body with no collider, so a tiny sphere stands in, marked as
    // a trigger so that it pushes nothing.
    p->shape = col ? col->MakeShape(p->scale) : std::make_unique<btSphereShape>(0.01f);
    p->awakeSteps = 1;
    btTransform xf = Pose(t, p->offset);
    int flags = p->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (body) {
        p->kind = body->isKinematic ? ProxyKind::Kinematic : ProxyKind::Dynamic;
        // Bullet reads zero mass as a body that forces cannot move, so a dynamic body is kept at
        // 1e-4 or more.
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
            // The flag matters as much as the zero: without it Bullet would overwrite the body's
            // gravity with the world's when the body joins.
            rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rb->setGravity(btVector3(0, 0, 0));
        }
        if (p->kind == ProxyKind::Dynamic) {
            rb->setLinearVelocity(ToBt(body->velocity));
            rb->setAngularVelocity(ToBt(body->angularVelocity));
        }
        // ProxyOf reads this pointer back. The record lives on the heap, so its address holds when
        // the unique_ptr moves into the list.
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
    // WriteBack and HurrySleepers walk only the moving list. A kinematic proxy is in neither list
    // yet; it enters awake through Wake in AddPending.
    if (p->kind == ProxyKind::Dynamic) moving.Add(*p);
    if (p->kind == ProxyKind::Static) awake.Add(*p);
    Watch(*p);
    proxies.push_back(std::move(p));
    return *proxies.back();
}

// The dynamic_cast runs once for each component type and its answer is cached, so later components
// of that type cost a lookup and a static_cast.
Collider* PhysicsWorld::Impl::AsCollider(Component* c) {
    auto [it, added] = colliderTypes.try_emplace(&c->Type(), false);
    if (added) it->second = dynamic_cast<Collider*>(c) != nullptr;
    return it->second ? static_cast<Collider*>(c) : nullptr;
}

bool PhysicsWorld::Impl::HasCollider(const GameObject& go) {
    for (const auto& c : go.Components())
        if (AsCollider(c.get())) return true;
    return false;
}

// Drops every proxy of the object and makes them afresh from its present state. The removals come
// before the activity test, so an inactive, destroyed or dormant object ends with none.
void PhysicsWorld::Impl::Rebuild(GameObject& go) {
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
        // The body takes the first solid collider as its shape, or the first trigger if there is
        // no solid one. Given a trigger, a box and a sphere in that order, the box goes to the
        // body, and the trigger and sphere each get a static object of their own below.
        for (Collider* c : colliders)
            if (!c->isTrigger) {
                shape = c;
                break;
            }
        if (!shape && !colliders.empty()) shape = colliders.front();
        MakeProxy(go, shape, body, body);
    }
    Rigidbody* attached = body;
    // With no active body of its own, the object's colliders attach to the nearest active one
    // above it, which Raycast reports as the hit's rigidbody.
    if (!attached)
        for (Transform* t = go.GetTransform().Parent(); t && !attached; t = t->Parent()) {
            Rigidbody* r = t->GetGameObject().GetComponent<Rigidbody>();
            if (r && r->IsActiveAndEnabled()) attached = r;
        }
    for (Collider* c : colliders)
        if (c != shape) MakeProxy(go, c, nullptr, attached);
}

}  // namespace engine
