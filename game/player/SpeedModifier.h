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
    // How far one pad may change the speed, either way: from a tenth to ten times.
    static constexpr float LeastMultiplier = 0.1f, MostMultiplier = 10;
    // Pads that overlap multiply; the runner's speed stays within these
    // (units per second), so it neither stops nor leaves the track in a frame.
    static constexpr float LeastSpeed = 0.25f, MostSpeed = 25;

    struct PrefabData {
        float Multiplier = 1.0f;  // times faster; negative: times slower
        ENGINE_FIELDS(PrefabData, Multiplier)
        // 0, a hair from 0 or a huge factor would stop the runner or fling it away.
        void CheckFields(engine::FieldCheck& check);
    };

    engine::Ref<engine::MeshRenderer> ModifierRenderer;
    PrefabData Data;

    ENGINE_FIELDS(SpeedModifier, ModifierRenderer, Data)

    std::string SaveParameters() override;
    void LoadParameters(const std::string& json) override;

    void Start() override;

    // The runner's speed once it steps on the pad at `speed`.
    float SpeedOn(float speed) const;
};

}  // namespace Tessarin
