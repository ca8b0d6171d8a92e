// Pairs and events: the step's touching pairs read from Bullet's manifolds, and the trigger and collision events sent.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::CollectPairs() {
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

void PhysicsWorld::Impl::ReadContacts(const btPersistentManifold& m, bool flip, Pair& pair) {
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

Rigidbody* PhysicsWorld::Impl::BodyOf(Collider* c) {
    return c && c->proxy ? c->proxy->attached.Get() : nullptr;
}

// Most pairs stay touching step after step (a pickup in its holder, a hazard
// on the road) and nothing of theirs hears it: such stays are not sent at all.
// The objects a stay would reach are looked at as the pairs are read, every
// component of theirs, switched on or not; what was found is kept on the
// collider's proxy until a component joins or leaves some object.
void PhysicsWorld::Impl::ReadHearers(const GameObject& go, PhysicsProxy& p) {
    for (const auto& c : go.Components()) {
        p.hearsTriggerStay |= c->Type().hearsTriggerStay;
        p.hearsCollisionStay |= c->Type().hearsCollisionStay;
    }
}

// For the record of a collider.
bool PhysicsWorld::Impl::HearsStay(PhysicsProxy& p, bool trigger) {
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
bool PhysicsWorld::Impl::AnyoneHearsStay(const Pair& p) {
    return HearsStay(*p.pa, p.trigger) || HearsStay(*p.pb, p.trigger);
}

// Contacts are looked up only for pairs of this step; a pair that left has none.
Event3D PhysicsWorld::Impl::MakeEvent(const Pair& p, EventKind kind, bool withContacts) {
    Event3D e{kind, p.trigger, Ref<Collider>(p.a), Ref<Collider>(p.b), Ref<Rigidbody>(BodyOf(p.a)),
              Ref<Rigidbody>(BodyOf(p.b))};
    if (withContacts && p.contactIndex >= 0) {
        e.contactCount = p.contactCount;
        e.contacts = contactStore[static_cast<size_t>(p.contactIndex)];
    }
    return e;
}

void PhysicsWorld::Impl::DeliverPendingExits() {
    exitBatch.clear();
    exitBatch.swap(pendingExits);
    for (auto& e : exitBatch) Deliver(e);
    exitBatch.clear();
}

void PhysicsWorld::Impl::Deliver(const Event3D& e) {
    Collider* a = e.a.Get();
    Collider* b = e.b.Get();
    if (!a || !b) return;
    if (e.kind != EventKind::Exit && (!a->IsActiveAndEnabled() || !b->IsActiveAndEnabled())) return;
    Send(e, e.a, e.b, e.ra, e.rb, 1.0f);
    Send(e, e.b, e.a, e.rb, e.ra, -1.0f);
}

// One side of an event: the receiver's object, and its body's object when that is another.
void PhysicsWorld::Impl::Send(const Event3D& e, const Ref<Collider>& self, const Ref<Collider>& other, const Ref<Rigidbody>& selfBody,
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

void PhysicsWorld::Impl::SendTo(GameObject& go, const Event3D& e, const Ref<Collider>& other, Collision& col) {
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

void PhysicsWorld::Impl::Removed(Collider& c) {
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

void PhysicsWorld::Impl::Destroyed(Collider& c) {
    const Anchor* me = c.GetAnchor();
    std::vector<Event3D> now;
    for (auto& e : pendingExits)
        if (e.a.GetAnchor() == me || e.b.GetAnchor() == me) now.push_back(e);
    if (now.empty()) return;
    std::erase_if(pendingExits, [me](const Event3D& e) { return e.a.GetAnchor() == me || e.b.GetAnchor() == me; });
    for (auto& e : now) Deliver(e);
}

}  // namespace engine
