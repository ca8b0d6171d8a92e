#pragma once
#include <cstddef>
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
    static constexpr size_t None = static_cast<size_t>(-1);
    size_t at = None;
};

// The live (enabled, on an active object) components of one kind, for the
// renderer and the simulation to walk without searching the scene, in the order
// they were enabled. Components join in OnEnable and leave in OnDisable (each
// kind keeps a `LiveSlot liveSlot`), so no entry outlives its component. One that
// leaves leaves a gap, closed on the next look at the list: a level's thousands
// of renderers going at once cost each one once, not a move of all after it.
template <class T>
class LiveList {
public:
    static void Add(T* item) {
        State& s = Get();
        // Renderers enabled and disabled while nothing looks must not pile up gaps.
        if (s.gaps > 16 && s.gaps * 2 > s.items.size()) Close(s);
        item->liveSlot.at = s.items.size();
        s.items.push_back(item);
    }
    static void Remove(T* item) {
        State& s = Get();
        size_t i = item->liveSlot.at;
        if (i >= s.items.size() || s.items[i] != item) return;
        s.items[i] = nullptr;
        item->liveSlot.at = LiveSlot::None;
        ++s.gaps;
    }
    // Never holds a gap; do not enable or disable one of these while walking it.
    static std::vector<T*>& Items() {
        State& s = Get();
        Close(s);
        return s.items;
    }

private:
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
            item->liveSlot.at = w;
            s.items[w++] = item;
        }
        s.items.resize(w);
        s.gaps = 0;
    }
};

}  // namespace engine
