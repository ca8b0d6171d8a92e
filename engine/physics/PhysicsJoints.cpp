// Joints: tied once both bodies are in the world, untied as either leaves.
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

void PhysicsWorld::Impl::Untie(JointLink& link) {
    if (!link.constraint) return;
    world.removeConstraint(link.constraint.get());
    link.constraint.reset();
}

void PhysicsWorld::Impl::UntieBody(const btRigidBody& body) {
    for (auto& link : joints)
        if (link.constraint &&
            (&link.constraint->getRigidBodyA() == &body || &link.constraint->getRigidBodyB() == &body))
            Untie(link);
}

void PhysicsWorld::Impl::TieJoints() {
    std::erase_if(joints, [this](JointLink& link) {
        if (link.joint) return false;
        Untie(link);
        return true;
    });
    for (auto& link : joints)
        if (!link.constraint && (!link.tried || link.triedConnected != link.joint->connectedBody.Get())) Tie(link);
}

// A body a joint ties is solved by Bullet, so it joins the world.
void PhysicsWorld::Impl::JoinHeldOut(PhysicsProxy& p) {
    if (!heldOut.Has(p)) return;
    heldOut.Remove(p);
    world.addRigidBody(p.Body(), 1, -1);
}

// A body's proxy made or let go: joints on its object or naming it may tie now.
void PhysicsWorld::Impl::BodyChanged(const PhysicsProxy& p) {
    if (!p.body) return;
    for (auto& link : joints) {
        const Joint* j = link.joint.Get();
        if (!link.tried || !j) continue;
        if (&j->GetGameObject() == p.gameObject || j->connectedBody.Get() == p.body) link.tried = false;
    }
}

void PhysicsWorld::Impl::TakeRestPose(JointLink& link, const Transform& own, const Transform& connected) {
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

void PhysicsWorld::Impl::Tie(JointLink& link) {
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

}  // namespace engine
