#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// One finger on the screen (the mouse with its left button held counts as one
// when no touch is down). Positions in pixels, origin bottom left.
struct Finger {
    int Index = 0;  // the touch id; -1 for the mouse
    bool IsMouse = false;
    bool Down = false;            // touched the screen this frame
    bool Up = false;              // left the screen this frame (a quick tap is Down and Up)
    bool StartedOverGui = false;  // began over a user-interface element
    float Age = 0;                // seconds on the screen, unscaled
    Vector2 StartScreenPosition{0, 0};
    Vector2 LastScreenPosition{0, 0};
    Vector2 ScreenPosition{0, 0};  // at the end of the frame, or where it left the screen
    Vector2 ScreenDelta{0, 0};  // movement since the previous frame, pixels
    Vector2 ScaledDelta{0, 0};  // ScreenDelta × Input::ScalingFactor()
};

// Listeners of a finger event. A listener may be tied to a component: it is
// then skipped while that component's object is inactive or has a disabled
// TouchInput, and dropped once the component is destroyed.
class FingerEvent {
public:
    template <class T>
    void AddListener(T* owner, void (T::*method)(const Finger&)) {
        Entry e;
        e.owner = owner;
        std::memcpy(e.method, &method, sizeof(method));
        e.call = [owner, method](const Finger& f) { (owner->*method)(f); };
        if constexpr (std::is_base_of_v<Component, T>) {
            e.scope.Reset(static_cast<Component*>(owner));
            e.scoped = true;
        }
        entries.push_back(std::move(e));
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(const Finger&)) {
        unsigned char m[sizeof(Entry::method)] = {};
        std::memcpy(m, &method, sizeof(method));
        for (auto& e : entries)
            if (!e.removed && e.owner == owner && std::memcmp(e.method, m, sizeof(m)) == 0) {
                e.removed = true;
                break;
            }
        Compact();
    }
    // `scope` ties the listener to a component (see above); removed by the returned token.
    uint64_t AddListener(std::function<void(const Finger&)> call, Component* scope = nullptr);
    void RemoveListener(uint64_t token);
    void RemoveAllListeners();
    size_t ListenerCount() const;

    void Invoke(const Finger& finger);

private:
    struct Entry {
        const void* owner = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        uint64_t token = 0;
        std::function<void(const Finger&)> call;
        Ref<Component> scope;
        bool scoped = false;
        bool removed = false;
    };
    void Compact();
    std::vector<Entry> entries;
    int depth = 0;
    uint64_t lastToken = 0;
};

}  // namespace engine
