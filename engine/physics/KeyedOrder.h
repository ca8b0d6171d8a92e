#pragma once
// Bullet's inner order made the world's own: what a step computes no longer
// hangs on the order objects joined Bullet, on its tree or on its pair cache.
// Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>

#include "engine/physics/PhysicsProxy.h"

namespace engine {

// The keys of a manifold's two objects, lower first.
inline std::pair<uint64_t, uint64_t> KeysOf(const btPersistentManifold& m) {
    const PhysicsProxy* a = ProxyOf(m.getBody0());
    const PhysicsProxy* b = ProxyOf(m.getBody1());
    uint64_t ka = a ? a->key : 0, kb = b ? b->key : 0;
    return ka < kb ? std::pair{ka, kb} : std::pair{kb, ka};
}

inline bool ManifoldBefore(const btPersistentManifold* x, const btPersistentManifold* y) {
    return KeysOf(*x) < KeysOf(*y);
}

inline bool ObjectBefore(const btCollisionObject* x, const btCollisionObject* y) {
    const PhysicsProxy* a = ProxyOf(x);
    const PhysicsProxy* b = ProxyOf(y);
    return (a ? a->key : 0) < (b ? b->key : 0);
}

// Bullet's tree, which names each object by its key: the side of a pair an object
// takes (which decides how its contacts are worked out) is then the one of the
// lower key, however the objects joined. Pairs whose boxes no longer meet all
// leave in the step they part (Bullet otherwise looks at a share of its pairs a
// step, in the cache's order, and a pair waiting its turn ties two islands).
class KeyedBroadphase final : public btDbvtBroadphase {
public:
    KeyedBroadphase() { m_cupdates = 100; }
    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int group, int mask, btDispatcher* dispatcher) override {
        const PhysicsProxy* p = ProxyOf(static_cast<const btCollisionObject*>(userPtr));
        // Bullet numbers proxies with the count before it plus one.
        if (p) m_gid = static_cast<int>(p->key) - 1;
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    }
    // Rebuilds both trees from scratch (a balanced tree after a level's objects
    // joined one by one along the road); the pairs stay as they are.
    void Rebalance() { optimize(); }
};

// Bullet's manifolds kept in the order of their objects' keys: Bullet's island
// building wakes bodies and picks the manifolds it solves as it walks this list,
// and the world reads its pairs from it. A new manifold goes into its place and
// one that goes leaves the others in order (Bullet's own moves the last one
// into the gap); a step keeps most of last step's, so nothing is sorted.
class KeyedDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
};

}  // namespace engine
