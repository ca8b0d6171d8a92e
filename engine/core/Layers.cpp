/*
 * Maps layer names to bit positions through one table shared by the whole process. The defaults
 * are filled in on first use, Define overwrites a slot, and the lookups read whatever it holds
 * then.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine::Layers {

namespace {
std::array<std::string, Count>& Names() {
    static std::array<std::string, Count> names = [] {
        std::array<std::string, Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "Piece";
        n[9] = "Enemy";
        n[10] = "Card";
        n[11] = "PickedCard";
        n[12] = "Player";
        n[13] = "Ground";
        n[14] = "Gate";
        return n;
    }();
    return names;
}
}  // namespace

// Slots without a name hold empty strings, so an empty name has to be refused or it would match
// slot 3. When two slots share a name, the lowest index wins.
int NameToLayer(const std::string& name) {
    const auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (!name.empty() && n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return "";
    return Names()[static_cast<size_t>(layer)];
}

void Define(int layer, const std::string& name) {
    if (layer < 0 || layer >= Count) return;
    Names()[static_cast<size_t>(layer)] = name;
}

uint32_t Mask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    for (const char* name : names) {
        int l = NameToLayer(name);
        // An unknown name adds no bit, and the test also avoids a shift by -1. Water (4) and UI
        // (5) give 16 + 32 = 0x30.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

}  // namespace engine::Layers
