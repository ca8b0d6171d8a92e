#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Registry.h"

namespace engine {

// Draws one primitive mesh with its materials. Every material slot draws the
// whole mesh in order, so a later slot paints over an earlier one (the card
// body shows its kind's background through slot 1).
class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Cube;
    LiveSlot liveSlot;  // its place among the live renderers (in the room beside `mesh`)
    std::vector<AssetPtr<Material>> materials;
    ENGINE_FIELDS(MeshRenderer, mesh, materials)
    // How far the drawn colour is lifted towards white, 0 to 1 (a hit's flash sets it; the materials keep their
    // colours, shared or not).
    float flash = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The first material as shared with other renderers; setting it drops any per-object copy.
    Material* SharedMaterial() const;
    void SetSharedMaterial(AssetPtr<Material> m);
    // The first material as this renderer's own copy, made on first use.
    Material& GetMaterial();
    void SetMaterial(AssetPtr<Material> m) { SetSharedMaterial(std::move(m)); }
    // All slots as own copies (made on first use), and replacing them all.
    std::vector<AssetPtr<Material>> GetMaterials();
    const std::vector<AssetPtr<Material>>& SharedMaterials() const { return materials; }
    void SetMaterials(std::vector<AssetPtr<Material>> list);

    // World-space box around the mesh.
    Bounds GetBounds() const;
    const MeshData& Mesh() const { return GetMesh(mesh); }

private:
    AssetPtr<Material>& OwnSlot(size_t index);
    std::vector<bool> owned;  // slots already copied for this renderer
};

}  // namespace engine
