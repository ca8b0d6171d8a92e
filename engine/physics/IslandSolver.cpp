#include "engine/physics/IslandSolver.h"

#include <algorithm>

#include "engine/physics/KeyedOrder.h"
#include "engine/physics/PhysicsProxy.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

btScalar IslandSolver::solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                  int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info, btIDebugDraw* debugDrawer, btDispatcher* dispatcher) {
    // Bullet hands an island over in the order of its own lists, which hang on the
    // order objects joined it and on unstable sorts; the rows are solved one after
    // the other, so the order is the world's: by key.
    std::sort(bodies, bodies + numBodies, ObjectBefore);
    std::sort(manifolds, manifolds + numManifolds, ManifoldBefore);
    std::sort(constraints, constraints + numConstraints, [](const btTypedConstraint* x, const btTypedConstraint* y) {
        return x->getUserConstraintId() < y->getUserConstraintId();
    });
    int rounds = 0;
    for (int i = 0; i < numBodies; ++i) {
        PhysicsProxy* p = ProxyOf(bodies[i]);
        int asked = p && p->body ? p->body->solverIterations : 0;
        rounds = std::max(rounds, asked > 0 ? asked : info.m_numIterations);
    }
    if (rounds <= 0 || rounds == info.m_numIterations)
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                               numConstraints, info, debugDrawer, dispatcher);
    btContactSolverInfo own = info;
    own.m_numIterations = rounds;
    return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, constraints,
                                                           numConstraints, own, debugDrawer, dispatcher);
}

}  // namespace engine
