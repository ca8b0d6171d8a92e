// Sleep: still static colliders and kinematic bodies put to sleep, dynamic bodies hurried to theirs.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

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
int PhysicsWorld::Impl::StillStepsBeforeSleep(ProxyKind kind) {
    return kind == ProxyKind::Kinematic ? 2 : 1;
}

void PhysicsWorld::Impl::Wake(PhysicsProxy& p) {
    p.object->activate(true);
    if (p.kind == ProxyKind::Dynamic) return;
    p.awakeSteps = StillStepsBeforeSleep(p.kind);
    awake.Add(p);
}

void PhysicsWorld::Impl::PutStillObjectsToSleep() {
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
void PhysicsWorld::Impl::HurrySleepers() {
    for (PhysicsProxy* p : moving.Items()) {
        btRigidBody* b = p->Body();
        if (!b->isActive()) continue;
        const Rigidbody& body = *p->body;
        b->setSleepingThresholds(body.sleepVelocity, body.sleepAngularVelocity);
        if (body.sleepDelay < gDeactivationTime && b->getDeactivationTime() >= body.sleepDelay)
            b->setDeactivationTime(gDeactivationTime);
    }
}

}  // namespace engine
