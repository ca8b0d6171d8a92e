// The user interface's flat triggers, outside Bullet.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::Step2D() {
    // The queue is swapped out before delivery, so an exit queued by a handler waits for the next
    // step instead of growing the list being walked.
    flatExitBatch.clear();
    flatExitBatch.swap(flatPendingExits);
    for (auto& e : flatExitBatch) Deliver2D(e);
    flatExitBatch.clear();

    flatNext.clear();
    // Every pair is tested once, so the cost grows with the square of the count: four colliders
    // make six tests.
    for (size_t i = 0; i < flat.size(); ++i)
        for (size_t j = i + 1; j < flat.size(); ++j) {
            Collider2D* a = flat[i];
            Collider2D* b = flat[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->GetGameObject() == &b->GetGameObject()) continue;
            if (!owner.LayersCollide(a->GetGameObject().Layer(), b->GetGameObject().Layer())) continue;
            if (!Overlap2D(*a, *b)) continue;
            // The lower id goes first, so a pair has the same keys in every step whatever the list
            // order; ids 9 and 4 are stored as 4 and 9. Diff can then match it with the previous
            // step's.
            if (a->InstanceId() > b->InstanceId()) std::swap(a, b);
            flatNext.push_back(Pair2D{a->InstanceId(), b->InstanceId(), a, b});
        }
    std::sort(flatNext.begin(), flatNext.end());
    flatEvents.clear();
    Diff(flatCurrent, flatNext, [&](const Pair2D& p, EventKind k) {
        flatEvents.push_back(Event2D{k, Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)});
    });
    // The new pairs become current before any handler runs, so a collider removed by a handler
    // finds its pairs in Removed2D.
    flatCurrent.swap(flatNext);
    for (size_t i = 0; i < flatEvents.size(); ++i) Deliver2D(flatEvents[i]);
    flatEvents.clear();
}

void PhysicsWorld::Impl::Deliver2D(const Event2D& e) {
    // Enter and Stay need both colliders active, but Exit is still told for a disabled one, as
    // disabling can be what ended the overlap.
    if (!e.a || !e.b) return;
    if (e.kind != EventKind::Exit && (!e.a->IsActiveAndEnabled() || !e.b->IsActiveAndEnabled())) return;
    Send2D(e.kind, e.a, e.b);
    Send2D(e.kind, e.b, e.a);
}

void PhysicsWorld::Impl::Send2D(EventKind kind, const Ref<Collider2D>& self, const Ref<Collider2D>& other) {
    // The handlers of the first Send2D may have destroyed either collider before the second one
    // runs.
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

// Exits are queued here and told at the start of the next Step2D. A collider leaving with its
// unloading scene queues none.
void PhysicsWorld::Impl::Removed2D(Collider2D& c) {
    std::erase(flat, &c);
    if (unloading == &c.GetScene()) return;
    uint64_t id = c.InstanceId();
    for (const Pair2D& p : flatCurrent)
        if (p.ka == id || p.kb == id)
            flatPendingExits.push_back(Event2D{EventKind::Exit, Ref<Collider2D>(p.a), Ref<Collider2D>(p.b)});
    std::erase_if(flatCurrent, [id](const Pair2D& p) { return p.ka == id || p.kb == id; });
}

void PhysicsWorld::Impl::Destroyed2D(Collider2D& c) {
    const Anchor* me = c.GetAnchor();
    std::vector<Event2D> now;
    for (auto& e : flatPendingExits)
        if (e.a.GetAnchor() == me || e.b.GetAnchor() == me) now.push_back(e);
    if (now.empty()) return;
    // The events leave the queue before they are delivered, so handlers cannot cause them to be
    // told twice and the next step does not repeat them.
    std::erase_if(flatPendingExits,
                  [me](const Event2D& e) { return e.a.GetAnchor() == me || e.b.GetAnchor() == me; });
    for (auto& e : now) Deliver2D(e);
}

}  // namespace engine
