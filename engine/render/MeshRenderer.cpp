/*
 * Tracks which material slots hold private copies, so shared materials are cloned only when a
 * caller asks for one to change.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

void MeshRenderer::OnEnable() { LiveList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { LiveList<MeshRenderer>::Remove(this); }

Material* MeshRenderer::SharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }

void MeshRenderer::SetSharedMaterial(AssetPtr<Material> m) {
    if (materials.empty()) materials.resize(1);
    materials[0] = std::move(m);
    // Clearing the flag makes the next GetMaterial clone the new material instead of handing out
    // the shared one.
    if (!owned.empty()) owned[0] = false;
}

AssetPtr<Material>& MeshRenderer::OwnSlot(size_t index) {
    // The materials list can be filled without touching the flags, so they catch up here; index
    // must already be a valid material slot.
    if (owned.size() < materials.size()) owned.resize(materials.size(), false);
    auto& slot = materials[index];
    if (!owned[index]) {
        // An empty slot gets a fresh default material, so callers can dereference the result.
        slot = slot ? slot->Clone() : std::make_shared<Material>();
        owned[index] = true;
    }
    return slot;
}

Material& MeshRenderer::GetMaterial() {
    if (materials.empty()) materials.resize(1);
    return *OwnSlot(0);
}

std::vector<AssetPtr<Material>> MeshRenderer::GetMaterials() {
    for (size_t i = 0; i < materials.size(); ++i) OwnSlot(i);
    return materials;
}

void MeshRenderer::SetMaterials(std::vector<AssetPtr<Material>> list) {
    // Slots that keep the very same material keep their ownership.
    std::vector<bool> keep(list.size(), false);
    // Must run before the move below, while the old list is still there to compare.
    for (size_t i = 0; i < list.size() && i < materials.size() && i < owned.size(); ++i)
        keep[i] = owned[i] && list[i] == materials[i];
    materials = std::move(list);
    owned = std::move(keep);
}

Bounds MeshRenderer::GetBounds() const { return Mesh().bounds.Transformed(GetTransform().LocalToWorldMatrix()); }

}  // namespace engine
