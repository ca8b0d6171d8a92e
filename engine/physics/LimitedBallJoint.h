#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// The Bullet constraint behind a `Joint`: a ball and socket that holds the two
// frames' origins together, with a round cone limit on the swing of the frames'
// x axes and a limit on the twist about them. It is what Bullet's cone-twist
// constraint does for a round cone, at a fraction of its cost a step: the
// angles are worked out once a step (the cone-twist works them out twice, with
// elliptic cones, soft limits and motors that a figure's limbs do not use), and a
// limit adds its solver row only while it is reached.
class LimitedBallJoint final : public btTypedConstraint {
public:
    // `inA` and `inB`: the joint's frame in each body's centre-of-mass frame.
    LimitedBallJoint(btRigidBody& a, btRigidBody& b, const btTransform& inA, const btTransform& inB);

    // Both spans in radians, 0 to pi: the widest swing of the axes apart and the
    // widest twist either way.
    void SetLimits(btScalar swingSpan, btScalar twistSpan);

    void getInfo1(btConstraintInfo1* info) override;
    void getInfo2(btConstraintInfo2* info) override;
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }

private:
    // A limit's solver row: turning body A about `axis` relative to B (and B the
    // other way) undoes `excess` radians past the limit.
    struct LimitRow {
        bool active = false;
        btVector3 axis{0, 0, 0};
        btScalar excess = 0;
    };
    void FindLimits();
    static void PutAngular(btConstraintInfo2& info, int row, const LimitRow& limit, btScalar bias);

    btTransform inA, inB;
    btScalar swingSpan = SIMD_HALF_PI, cosSwingSpan = 0, twistSpan = SIMD_PI;
    LimitRow swing, twist;
};

}  // namespace engine
