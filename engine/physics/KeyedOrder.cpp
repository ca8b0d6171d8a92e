#include "engine/physics/KeyedOrder.h"

#include <algorithm>

namespace engine {

void KeyedDispatcher::SortManifolds() {
    int n = m_manifoldsPtr.size();
    if (n < 2) return;
    btPersistentManifold** first = &m_manifoldsPtr[0];
    btPersistentManifold** last = first + n;
    // Most steps keep last step's manifolds in place and add or drop a few.
    if (std::is_sorted(first, last, ManifoldBefore)) return;
    std::sort(first, last, ManifoldBefore);  // no two alike: one manifold a pair
    for (int i = 0; i < n; ++i) m_manifoldsPtr[i]->m_index1a = i;
}

}  // namespace engine
