#pragma once
#include <btBulletDynamicsCommon.h>

namespace engine {

// Bullet's sequential-impulse solver, solving each island (bodies that touch or
// are tied, directly or through others) on its own in as many rounds as the most
// any of its bodies asks for (`Rigidbody::solverIterations`, 0: the world's).
// Islands do not share bodies, so solving them one by one gives each the same
// result as solving them together; only the rounds differ. An island's bodies,
// manifolds and constraints are solved in the order of their keys (a joint's
// constraint carries its joint's instance id as its user id).
class IslandSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Sets the world up to hand its islands over one at a time.
    static void HandIslandsOneByOne(btContactSolverInfo& info) { info.m_minimumSolverBatchSize = 1; }

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) override;
};

}  // namespace engine
