#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class Object;

// The anchor is what checked references hold. It outlives the object it points
// to for as long as any reference still names it, and reads null once the
// object is gone, so a reference can never dangle. An object makes its anchor
// when the first reference to it is taken, and is its first holder until it goes.
struct Anchor {
    Object* object = nullptr;
    uint32_t refs = 0;

    void Retain() { ++refs; }
    void Release() {
        if (--refs == 0) delete this;
    }
};

// Small blocks for what scene objects are made of (the objects, their anchors,
// their component lists), carved from pooled 64 KiB blocks; freed blocks are kept
// for the next ones of their size. Larger requests go to the general heap. Under
// AddressSanitizer every block is its own allocation, so misuse is still caught.
void* TakeSmallBlock(size_t size);
void GiveSmallBlock(void* p, size_t size) noexcept;

// An allocator on those blocks, for the short lists every object carries.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(TakeSmallBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { GiveSmallBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const {
        return true;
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

    // Made on the first call: most objects of a template copy are never referenced,
    // so they never pay for one.
    Anchor* GetAnchor() const { return anchor ? anchor : MakeAnchor(); }
    // The anchor if something already referenced this object; null means no
    // reference names it (nothing can be waiting on it).
    const Anchor* ExistingAnchor() const { return anchor; }
    uint64_t InstanceId() const { return instanceId; }

private:
    Anchor* MakeAnchor() const;

    mutable Anchor* anchor = nullptr;
    uint64_t instanceId;
};

}  // namespace engine
