#include "engine/core/TreeCopy.h"

#include <algorithm>

namespace engine {

namespace {
// At most two thirds full, so that a miss (most lookups of a walk that has not
// reached its target yet) ends after a slot or two.
size_t SlotsFor(size_t originals) {
    size_t slots = 16;
    while (slots * 2 < originals * 3) slots *= 2;
    return slots;
}
}  // namespace

void TreeCopy::Begin() {
    waiting.clear();
    Clear(SlotsFor(count));
}

void TreeCopy::Clear(size_t slots) {
    if (table.size() == slots) {
        std::fill(table.begin(), table.end(), Entry{nullptr, nullptr});
    } else {
        table.assign(slots, Entry{nullptr, nullptr});
        mask = slots - 1;
        shift = 64;
        for (size_t s = slots; s > 1; s /= 2) --shift;
    }
    count = 0;
}

void TreeCopy::Grow() {
    std::vector<Entry> old(table);
    Clear(table.size() * 2);
    for (const Entry& e : old)
        if (e.original) Insert(e.original, e.copy);
}

void TreeCopy::Insert(const Object* original, Object* copy) {
    if ((count + 1) * 3 > table.size() * 2) Grow();
    size_t i = Slot(original);
    while (table[i].original) i = (i + 1) & mask;
    table[i] = Entry{original, copy};
    ++count;
}

void TreeCopy::Finish() {
    for (const Waiting& w : waiting) w.remap(w.value, *this);
    waiting.clear();
}

}  // namespace engine
