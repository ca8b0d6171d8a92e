#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

template <class T>
class LiveList;

// A component's place in its kind's live list, so leaving the list needs no
// search. A copied component is in no list until it is enabled itself.
class LiveSlot {
public:
    LiveSlot() = default;
    LiveSlot(const LiveSlot&) {}
    LiveSlot& operator=(const LiveSlot&) { return *this; }

private:
    template <class T>
    friend class LiveList;
    static constexpr uint32_t None = UINT32_MAX;
    uint32_t at = None;
};

// The live (enabled, on an active object) components of one kind, for the
// renderer and the simulation to walk without searching the scene, in the order
// they were enabled. Components join in OnEnable and leave in OnDisable, so no
// entry outlives its component.
//
// A kind with a `LiveSlot liveSlot` (the many: renderers, labels) leaves a gap
// that is closed on the next look, so a level's thousands of renderers going at
// once cost each one once instead of a search and a move of all after it. Gaps
// are closed before the list would grow, so it grows exactly when as many live
// ones as it holds are there, as a list without gaps does.
template <class T>
class LiveList {
public:
    static void Add(T* item) {
        State& s = Get();
        if constexpr (Slotted) {
            if (s.items.size() == s.items.capacity()) Close(s);
            item->liveSlot.at = static_cast<uint32_t>(s.items.size());
        }
        s.items.push_back(item);
    }
    static void Remove(T* item) {
        State& s = Get();
        if constexpr (Slotted) {
            uint32_t i = item->liveSlot.at;
            if (i >= s.items.size() || s.items[i] != item) return;
            s.items[i] = nullptr;
            item->liveSlot.at = LiveSlot::None;
            ++s.gaps;
        } else {
            s.items.erase(std::remove(s.items.begin(), s.items.end(), item), s.items.end());
        }
    }
    // Never holds a gap; do not enable or disable one of these while walking it.
    static std::vector<T*>& Items() {
        State& s = Get();
        Close(s);
        return s.items;
    }

private:
    static constexpr bool Slotted = requires(T* t) { t->liveSlot; };
    struct State {
        std::vector<T*> items;
        size_t gaps = 0;
    };
    static State& Get() {
        static State state;
        return state;
    }
    static void Close(State& s) {
        if (s.gaps == 0) return;
        size_t w = 0;
        for (T* item : s.items) {
            if (!item) continue;
            if constexpr (Slotted) item->liveSlot.at = static_cast<uint32_t>(w);
            s.items[w++] = item;
        }
        s.items.resize(w);
        s.gaps = 0;
    }
};

}  // namespace engine
