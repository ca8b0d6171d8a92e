#include "engine/physics/KeyedOrder.h"

#include <algorithm>

namespace engine {

btPersistentManifold* KeyedDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* made = btCollisionDispatcher::getNewManifold(b0, b1);  // at the end
    btPersistentManifold** first = &m_manifoldsPtr[0];
    btPersistentManifold** last = first + m_manifoldsPtr.size() - 1;
    btPersistentManifold** place = std::upper_bound(first, last, made, ManifoldBefore);
    std::rotate(place, last, last + 1);
    for (btPersistentManifold** m = place; m <= last; ++m) (*m)->m_index1a = static_cast<int>(m - first);
    return made;
}

void KeyedDispatcher::releaseManifold(btPersistentManifold* manifold) {
    int n = m_manifoldsPtr.size();
    int i = manifold->m_index1a;
    if (i >= 0 && i < n && m_manifoldsPtr[i] == manifold) {
        // To the end, the others keeping their order: Bullet's own removal then takes it off the end.
        btPersistentManifold** first = &m_manifoldsPtr[0];
        std::rotate(first + i, first + i + 1, first + n);
        for (int k = i; k < n; ++k) m_manifoldsPtr[k]->m_index1a = k;
    }
    btCollisionDispatcher::releaseManifold(manifold);
}

}  // namespace engine
