#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace engine {

namespace {
uint64_t nextInstanceId = 1;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Pooled = false;  // let the sanitizer see every object's own allocation
#else
constexpr bool Pooled = true;
#endif

constexpr size_t Grain = 16;
constexpr size_t LargestPooled = 1024;
constexpr size_t BlockBytes = 64 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

// For writing: every cache line from `p` to `p + size - 1`.
void Prefetch(const char* p, size_t size) {
    for (size_t at = 0; at < size; at += 64) __builtin_prefetch(p + at, 1);
    __builtin_prefetch(p + size - 1, 1);
}

struct Pool {
    FreeSlot* freeList[LargestPooled / Grain + 1] = {};
    unsigned char* cursor = nullptr;
    size_t left = 0;
    std::vector<std::unique_ptr<unsigned char[]>> blocks;

    void* Take(size_t rounded) {
        FreeSlot*& head = freeList[rounded / Grain];
        if (head) {
            FreeSlot* slot = head;
            head = slot->next;
            // Freed slots come back in no useful order and are usually out of the
            // cache: fetching the next one now, every line of it, hides most of the
            // wait for it (an object is written from end to end as soon as it is made).
            if (head) Prefetch(reinterpret_cast<const char*>(head), rounded);
            return slot;
        }
        if (left < rounded) {
            blocks.emplace_back(new unsigned char[BlockBytes]);
            cursor = blocks.back().get();
            left = BlockBytes;
        }
        void* p = cursor;
        cursor += rounded;
        left -= rounded;
        return p;
    }
    void Give(void* p, size_t rounded) {
        auto* slot = static_cast<FreeSlot*>(p);
        FreeSlot*& head = freeList[rounded / Grain];
        slot->next = head;
        head = slot;
    }
};

Pool& ThePool() {
    static Pool* pool = new Pool;  // never destroyed: objects may outlive static destruction order
    return *pool;
}

size_t RoundUp(size_t size) { return size == 0 ? Grain : (size + Grain - 1) / Grain * Grain; }
}  // namespace

void* TakeSmallBlock(size_t size) {
    if (!Pooled || size > LargestPooled) return ::operator new(size);
    return ThePool().Take(RoundUp(size));
}

void GiveSmallBlock(void* p, size_t size) noexcept {
    if (!p) return;
    if (!Pooled || size > LargestPooled) {
        ::operator delete(p);
        return;
    }
    ThePool().Give(p, RoundUp(size));
}

void* Object::operator new(size_t size) { return TakeSmallBlock(size); }
void Object::operator delete(void* p, size_t size) noexcept { GiveSmallBlock(p, size); }

Object::Object() : instanceId(nextInstanceId++) {}

Object::~Object() {
    if (!anchor) return;
    anchor->object = nullptr;
    anchor->Release();
}

Anchor* Object::MakeAnchor() const {
    anchor = new Anchor{const_cast<Object*>(this), 1};
    return anchor;
}

}  // namespace engine
