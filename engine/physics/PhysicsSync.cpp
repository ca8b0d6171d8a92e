// The sync: what moved or changed since the last step pushed into Bullet, and dynamic bodies' poses written back.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::TransformChanged(Transform&, uint32_t slot) {
    MarkSlot(slot);
}

void PhysicsWorld::Impl::MarkSlot(uint32_t slot) {
    Watched& w = watched[slot];
    if (w.dirty) return;
    w.dirty = true;
    dirtySlots.push_back(slot);
}

void PhysicsWorld::Impl::Watch(PhysicsProxy& p) {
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

void PhysicsWorld::Impl::Unwatch(PhysicsProxy& p) {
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
void PhysicsWorld::Impl::GatherChanged() {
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

void PhysicsWorld::Impl::Sync() {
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

void PhysicsWorld::Impl::AddPending() {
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

void PhysicsWorld::Impl::WriteBack() {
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

}  // namespace engine
