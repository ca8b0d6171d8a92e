#pragma once
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Tessarin {

// Scrolls the texture of a road or side strip so the ground seems to rush past.
class GroundSide : public engine::Component {
public:
    bool scroll = true;
    float scrollSpeed = 0.4f;
    engine::AssetPtr<engine::Material> roadMat;
    float offsetY = 0;

    ENGINE_FIELDS(GroundSide, scroll, scrollSpeed)

    void Start() override;
    void Update() override;
};

}  // namespace Tessarin
