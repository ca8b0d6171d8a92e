#pragma once
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A list of listeners called synchronously in the order they subscribed.
// Listeners are removed by identity: the owner and the member function.
// During an invocation, listeners added then are not called until the next one,
// listeners removed then are not called any more, and a listener whose owner
// (a scene object or component) has been destroyed is skipped.
template <class... Args>
class Event {
public:
    template <class T>
    void AddListener(T* owner, void (T::*method)(Args...)) {
        Entry e;
        e.key = KeyOf(owner, method);
        e.call = [owner, method](Args... a) { (owner->*method)(a...); };
        if constexpr (std::is_base_of_v<Object, T>) Hold(e, static_cast<Object*>(owner));
        entries.push_back(std::move(e));
    }
    template <class T>
    void RemoveListener(T* owner, void (T::*method)(Args...)) {
        Remove(KeyOf(owner, method));
    }
    // Lambdas and free functions, removed by the token they return.
    uint64_t AddListener(std::function<void(Args...)> call) {
        Entry e;
        e.key.token = ++lastToken;
        e.call = std::move(call);
        uint64_t token = e.key.token;
        entries.push_back(std::move(e));
        return token;
    }
    void RemoveListener(uint64_t token) {
        Key k;
        k.token = token;
        Remove(k);
    }
    void RemoveAllListeners() {
        for (auto& e : entries) e.removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++depth;
        size_t n = entries.size();
        for (size_t i = 0; i < n; ++i) {
            if (entries[i].removed) continue;
            if (entries[i].life && !entries[i].life->object) continue;
            auto call = entries[i].call;  // the list may change while it runs
            call(args...);
        }
        --depth;
        Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : entries)
            if (!e.removed) ++n;
        return n;
    }

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        for (auto& e : entries)
            if (e.life) e.life->Release();
    }

private:
    struct Key {
        const void* owner = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
        uint64_t token = 0;
        bool operator==(const Key& o) const {
            return owner == o.owner && token == o.token && std::memcmp(method, o.method, sizeof(method)) == 0;
        }
    };
    struct Entry {
        Key key;
        std::function<void(Args...)> call;
        Anchor* life = nullptr;
        bool removed = false;
    };

    template <class T, class M>
    static Key KeyOf(T* owner, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key k;
        k.owner = owner;
        std::memcpy(k.method, &method, sizeof(M));
        return k;
    }
    static void Hold(Entry& e, Object* o) {
        e.life = o->GetAnchor();
        e.life->Retain();
    }
    void Remove(const Key& k) {
        for (auto& e : entries)
            if (!e.removed && e.key == k) {
                e.removed = true;
                break;
            }
        Compact();
    }
    void Compact() {
        if (depth) return;
        for (auto it = entries.begin(); it != entries.end();) {
            if (it->removed || (it->life && !it->life->object)) {
                if (it->life) it->life->Release();
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<Entry> entries;
    int depth = 0;
    uint64_t lastToken = 0;
};

}  // namespace engine
