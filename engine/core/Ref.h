#pragma once
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Thrown when code follows a reference whose object has been destroyed or was
// never set. The engine catches it around every callback, logs it and goes on,
// so a missing reference ends only the callback that needed it.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A checked reference to a scene object or component: it reads as null once the
// object is destroyed, also across a scene reload.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* obj) { Reset(obj); }
    Ref(T& obj) { Reset(&obj); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.Get()); }
    Ref(const Ref& other) : anchor(other.anchor) {
        if (anchor) anchor->Retain();
    }
    Ref(Ref&& other) noexcept : anchor(other.anchor) { other.anchor = nullptr; }
    Ref& operator=(const Ref& other) {
        if (this != &other) {
            if (other.anchor) other.anchor->Retain();
            Drop();
            anchor = other.anchor;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            Drop();
            anchor = other.anchor;
            other.anchor = nullptr;
        }
        return *this;
    }
    ~Ref() { Drop(); }

    T* Get() const {
        if (!anchor || !anchor->object) return nullptr;
        return static_cast<T*>(anchor->object);
    }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    // Identity of what this reference was set to, alive or not.
    const Anchor* GetAnchor() const { return anchor; }

    void Reset(T* obj = nullptr) {
        Anchor* next = obj ? static_cast<const Object*>(obj)->GetAnchor() : nullptr;
        if (next) next->Retain();
        Drop();
        anchor = next;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T& Checked() const {
        T* obj = Get();
        if (!obj) throw MissingReferenceError(anchor ? "reference to a destroyed object" : "reference is not set");
        return *obj;
    }
    void Drop() {
        if (anchor) anchor->Release();
        anchor = nullptr;
    }

    Anchor* anchor = nullptr;
};

}  // namespace engine
