#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Registry.h"

namespace engine {

// The scene's sun: a directional light shining along its object's +z.
// The first enabled one lights the scene.
class Light : public Component {
public:
    Color color{1, 0.97f, 0.92f, 1};
    float intensity = 1;
    LiveSlot liveSlot;  // its place among the live lights (in the room beside `intensity`)
    ENGINE_FIELDS(Light, color, intensity)

    void OnEnable() override;
    void OnDisable() override;
    static Light* Main();
};

// Scene-wide look: ambient light and distance fog.
struct RenderSettingsData {
    Color ambientLight{0.45f, 0.48f, 0.55f, 1};
    bool fog = true;
    Color fogColor{0.53f, 0.75f, 0.93f, 1};
    float fogStartDistance = 40;
    float fogEndDistance = 120;
};

namespace RenderSettings {
RenderSettingsData& Get();
void Reset();
}  // namespace RenderSettings

}  // namespace engine
