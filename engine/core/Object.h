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

    Anchor* GetAnchor() const { return anchor; }
    uint64_t InstanceId() const { return instanceId; }

private:
    Anchor* anchor;
    uint64_t instanceId;
};

}  // namespace engine
