#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The live (enabled, on an active object) components of one kind, for the
// renderer and the simulation to walk without searching the scene. Components
// join in OnEnable and leave in OnDisable, so no entry outlives its component.
template <class T>
class LiveList {
public:
    static void Add(T* item) { Items().push_back(item); }
    static void Remove(T* item) {
        auto& v = Items();
        v.erase(std::remove(v.begin(), v.end(), item), v.end());
    }
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
