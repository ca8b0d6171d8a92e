#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// Maps an object of the copied tree to its copy; anything outside stays as it is.
class Remapper {
public:
    virtual ~Remapper() = default;
    virtual Object* Map(Object* original) const = 0;
};

// A tree being copied, in one walk: which originals have their copy already,
// and the references that wait until the whole tree exists (those naming a part
// the walk has not reached yet, or something outside the tree). Only originals
// that something references, those with an anchor, are entered: no reference
// can name the others, so the table stays a few dozen slots for most templates.
class TreeCopy final : public Remapper {
public:
    // Starts a copy with an empty table sized for as many originals as the last one had.
    void Begin();
    void Add(const Object& original, Object& copy) {
        if (original.ExistingAnchor()) Insert(&original, &copy);
    }
    // The copy of `original` if the walk has made it, else null.
    Object* CopyOf(const Object* original) const {
        for (size_t i = Slot(original); table[i].original; i = (i + 1) & mask)
            if (table[i].original == original) return table[i].copy;
        return nullptr;
    }
    // `value`, a field of a new copy that holds the original's references,
    // is remapped by `remap` once the whole tree exists.
    void Later(void* value, void (*remap)(void* value, const Remapper& map)) { waiting.push_back({value, remap}); }
    // Remaps every waiting field; the tree is complete.
    void Finish();

    Object* Map(Object* original) const override {
        Object* copy = CopyOf(original);
        return copy ? copy : original;
    }

private:
    struct Entry {
        const Object* original;
        Object* copy;
    };
    struct Waiting {
        void* value;
        void (*remap)(void*, const Remapper&);
    };
    size_t Slot(const Object* p) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift) & mask;
    }
    void Insert(const Object* original, Object* copy);
    void Clear(size_t slots);
    void Grow();

    std::vector<Entry> table;
    std::vector<Waiting> waiting;
    size_t mask = 0;
    size_t count = 0;
    int shift = 60;
};

}  // namespace engine
