#include "engine/physics/LimitedBallJoint.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// How hard a reached limit pushes back, as Bullet's cone-twist does: a third of
// the overshoot undone each step.
constexpr btScalar LimitBias = 0.3f;

// Bullet's debug drawing reads a constraint by its type; this one is of a type of
// its own, which it passes over.
constexpr btTypedConstraintType OwnType = MAX_CONSTRAINT_TYPE;

void PutRow(btScalar* to, int row, int rowskip, const btVector3& v) {
    for (int k = 0; k < 3; ++k) to[row * rowskip + k] = v[k];
}

}  // namespace

LimitedBallJoint::LimitedBallJoint(btRigidBody& a, btRigidBody& b, const btTransform& inA, const btTransform& inB)
    : btTypedConstraint(OwnType, a, b), inA(inA), inB(inB) {
    SetLimits(swingSpan, twistSpan);
}

void LimitedBallJoint::SetLimits(btScalar swing, btScalar twistLimit) {
    swingSpan = std::clamp(swing, btScalar(0), SIMD_PI);
    cosSwingSpan = std::cos(swingSpan);
    twistSpan = std::clamp(twistLimit, btScalar(0), SIMD_PI);
}

// The angles come from the bodies' poses at the start of the step; the solver
// asks for the rows (getInfo2) with the same poses right after.
void LimitedBallJoint::FindLimits() {
    const btMatrix3x3& basisA = m_rbA.getCenterOfMassTransform().getBasis();
    const btMatrix3x3& basisB = m_rbB.getCenterOfMassTransform().getBasis();
    btVector3 axisA = basisA * inA.getBasis().getColumn(0);
    btVector3 axisB = basisB * inB.getBasis().getColumn(0);

    swing.active = false;
    btScalar cosSwing = std::clamp(axisA.dot(axisB), btScalar(-1), btScalar(1));
    if (cosSwing < cosSwingSpan) {
        btVector3 turn = axisA.cross(axisB);  // turning A about it brings the axes together
        if (turn.length2() < SIMD_EPSILON) {
            btVector3 other;
            btPlaneSpace1(axisA, turn, other);
        }
        swing = {true, turn.normalized(), std::acos(cosSwing) - swingSpan};
    }

    // The twist is the turn of B's reference line about the axis once B's axis
    // has been swung back onto A's along the shortest arc.
    twist.active = false;
    btVector3 refA = basisA * inA.getBasis().getColumn(1);
    btVector3 refB = quatRotate(shortestArcQuat(axisB, axisA), basisB * inB.getBasis().getColumn(1));
    btScalar angle = std::atan2(axisA.dot(refA.cross(refB)), refA.dot(refB));
    if (std::fabs(angle) <= twistSpan) return;
    btVector3 along = axisA + axisB;
    along = along.length2() > SIMD_EPSILON ? along.normalized() : axisA;
    // Past the limit one way, A turns with the twist to undo it; the other way, against it.
    twist = {true, angle > 0 ? along : -along, std::fabs(angle) - twistSpan};
}

void LimitedBallJoint::getInfo1(btConstraintInfo1* info) {
    FindLimits();
    int limits = int(swing.active) + int(twist.active);
    info->m_numConstraintRows = 3 + limits;
    info->nub = 3 - limits;
}

void LimitedBallJoint::PutAngular(btConstraintInfo2& info, int row, const LimitRow& limit, btScalar bias) {
    PutRow(info.m_J1angularAxis, row, info.rowskip, limit.axis);
    PutRow(info.m_J2angularAxis, row, info.rowskip, -limit.axis);
    info.m_constraintError[row * info.rowskip] = info.fps * bias * limit.excess;
    // A limit only pushes back.
    info.m_lowerLimit[row * info.rowskip] = 0;
    info.m_upperLimit[row * info.rowskip] = SIMD_INFINITY;
}

void LimitedBallJoint::getInfo2(btConstraintInfo2* info) {
    const btTransform& a = m_rbA.getCenterOfMassTransform();
    const btTransform& b = m_rbB.getCenterOfMassTransform();
    // The ball and socket: the frames' origins stay together (as Bullet's point-to-point).
    btVector3 pivotA = a.getBasis() * inA.getOrigin();
    btVector3 pivotB = b.getBasis() * inB.getOrigin();
    btVector3 rows[3];
    (-pivotA).getSkewSymmetricMatrix(&rows[0], &rows[1], &rows[2]);
    for (int k = 0; k < 3; ++k) PutRow(info->m_J1angularAxis, k, info->rowskip, rows[k]);
    pivotB.getSkewSymmetricMatrix(&rows[0], &rows[1], &rows[2]);
    for (int k = 0; k < 3; ++k) PutRow(info->m_J2angularAxis, k, info->rowskip, rows[k]);
    btVector3 gap = (b.getOrigin() + pivotB) - (a.getOrigin() + pivotA);
    for (int k = 0; k < 3; ++k) {
        info->m_J1linearAxis[k * info->rowskip + k] = 1;
        info->m_J2linearAxis[k * info->rowskip + k] = -1;
        info->m_constraintError[k * info->rowskip] = info->fps * info->erp * gap[k];
        info->m_lowerLimit[k * info->rowskip] = -SIMD_INFINITY;
        info->m_upperLimit[k * info->rowskip] = SIMD_INFINITY;
    }
    int row = 3;
    if (swing.active) PutAngular(*info, row++, swing, LimitBias);
    if (twist.active) PutAngular(*info, row, twist, LimitBias);
}

}  // namespace engine
