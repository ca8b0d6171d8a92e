/*
 * Picks the number of solver rounds for each group of bodies it is handed, then leaves the solving
 * to Bullet's own solver.
 */
#include "engine/physics/IslandSolver.h"

#include <algorithm>

#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    int rounds = 0;
    for (int i = 0; i < numBodies; ++i) {
        PhysicsProxy* p = ProxyOf(bodies[i]);
        int asked = p && p->body ? p->body->solverIterations : 0;
        // A body that asks for 0, or has no Rigidbody, counts as the world's number: with 10
        // there, requests of 4 and 0 give 10, while 4 and 6 give 6.
        rounds = std::max(rounds, asked > 0 ? asked : info.m_numIterations);
    }
    if (rounds <= 0 || rounds == info.m_numIterations)
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    // The settings come in as const, so the changed count goes into a copy for this group alone.
    btContactSolverInfo own = info;
    own.m_numIterations = rounds;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, own, debugDrawer, dispatcher);
}

}  // namespace engine
