#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "game/leveldata/ILevelObject.h"

namespace Tessarin {

// A speed pad on the track. The character is sped up (Multiplier > 0) or slowed
// down (Multiplier < 0, divides by -Multiplier) while it stands on it; the pad's
// surface shows which of the two it is.
class SpeedModifier : public engine::Component, public Tools::LevelEditor::ILevelObject {
public:
    struct PrefabData {
        float Multiplier = 1.0f;
        ENGINE_FIELDS(PrefabData, Multiplier)
    };

    engine::Ref<engine::MeshRenderer> ModifierRenderer;
    PrefabData Data;

    ENGINE_FIELDS(SpeedModifier, ModifierRenderer, Data)

    std::string SaveParameters() override;
    void LoadParameters(const std::string& json) override;

    void Start() override;
};

}  // namespace Tessarin
