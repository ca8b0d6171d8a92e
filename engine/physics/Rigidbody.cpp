/*
 * Carries velocity, force and sleep requests from game code to the Bullet body behind `proxy`, and
 * checks the component's settings. With no body, the velocities are held in fields while forces
 * and sleep requests are dropped. With one, writes reach it only if its proxy is Dynamic, apart
 * from WakeUp. Enabling, disabling and switching kinematic on or off go through a rebuild of the
 * object's subtree in PhysicsWorld.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Rebuilds the body's object and the colliders below it, which move with it.
void RebuildTree(GameObject& go) {
    if (PhysicsWorld* w = PhysicsWorld::Of(go)) w->RebuildTree(go);
}
}  // namespace

void Rigidbody::CheckFields(FieldCheck& check) {
    // The last argument repeats the field's default from the header, so the two must change
    // together. The delay stops at MaxSleepDelay because the world's own wait would end a longer
    // one.
    check.Within("sleepVelocity", sleepVelocity, 0.0f, 100.0f, 0.8f);
    check.Within("sleepAngularVelocity", sleepAngularVelocity, 0.0f, 100.0f, 1.0f);
    check.Within("sleepDelay", sleepDelay, 0.0f, MaxSleepDelay, MaxSleepDelay);
    check.Within("collisionGroup", collisionGroup, 0, 1 << 20, 0);
    check.Within("solverIterations", solverIterations, 0, 100, 0);
}

void Rigidbody::OnEnable() { RebuildTree(GetGameObject()); }
void Rigidbody::OnDisable() { RebuildTree(GetGameObject()); }

Vector3 Rigidbody::Velocity() const {
    if (btRigidBody* b = proxy ? proxy->Body() : nullptr) return FromBt(b->getLinearVelocity());
    return velocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Stored before the body is looked at, so a velocity set while out of the world is kept.
    velocity = v;
    if (btRigidBody* b = proxy ? proxy->Body() : nullptr) {
        if (proxy->kind != ProxyKind::Dynamic) return;
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so without this the new velocity would wait for
        // something else to wake it.
        b->activate(true);
    }
}

Vector3 Rigidbody::AngularVelocity() const {
    if (btRigidBody* b = proxy ? proxy->Body() : nullptr) return FromBt(b->getAngularVelocity());
    return angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    angularVelocity = w;
    if (btRigidBody* b = proxy ? proxy->Body() : nullptr) {
        if (proxy->kind != ProxyKind::Dynamic) return;
        b->setAngularVelocity(ToBt(w));
        b->activate(true);
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* b = proxy ? proxy->Body() : nullptr;
    if (!b || proxy->kind != ProxyKind::Dynamic) return;  // kinematic bodies ignore forces
    // Bullet keeps the inverse mass, 0 for an immovable body. With 0.5 the mass is 2, so an
    // acceleration of 3 becomes a force of 6.
    float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force: b->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: b->applyCentralForce(ToBt(force * m)); break;
        case ForceMode::Impulse: b->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(force)); break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* b = proxy ? proxy->Body() : nullptr;
    if (!b || proxy->kind != ProxyKind::Dynamic) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: b->applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: b->applyTorqueImpulse(ToBt(torque)); break;
    }
    b->activate(true);
}

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    if (proxy) RebuildTree(GetGameObject());
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = proxy ? proxy->Body() : nullptr;
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = proxy ? proxy->Body() : nullptr) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = proxy ? proxy->Body() : nullptr;
    if (!b || proxy->kind != ProxyKind::Dynamic) return;
    // A sleeping body keeps its velocities in Bullet and would move off with them once woken,
    // hence the clearing.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
