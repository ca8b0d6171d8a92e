#pragma once
#include <cstdint>
#include <string>

namespace engine {

class Object;

// The anchor is what checked references hold. It outlives the object it points
// to for as long as any reference still names it, and reads null once the
// object is gone, so a reference can never dangle.
struct Anchor {
    Object* object = nullptr;
    uint32_t refs = 0;

    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
};

// Base of everything that lives in a scene: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Scene objects and components come and go by the thousand (bombs, parts,
    // tags): they are carved from pooled blocks of their size instead of the
    // general heap, and freed memory is kept for the next ones.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

    Anchor* GetAnchor() const { return anchor; }
    uint64_t InstanceId() const { return instanceId; }

private:
    Anchor* anchor;
    uint64_t instanceId;
};

}  // namespace engine
