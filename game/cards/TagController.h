#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Tessarin {

// A floating tag released by a container hit. A moment after it appears it
// hides and a copy of it on the HUD, starting where the tag is on the screen,
// hops up and flies into the progress bar, adding one step there.
class TagController : public engine::Component {
public:
    static constexpr float WorldSeconds = 1.35f;
    static constexpr float HopUnits = 50;
    static constexpr float HopSeconds = 0.25f;
    static constexpr float FlySeconds = 0.5f;

    bool canLerp = false;
    float lerpTimer = 0;
    engine::Vector3 initPos{0, 0, 0};
    engine::Ref<engine::GameObject> uiTagPrefab;
    ENGINE_FIELDS(TagController, canLerp, lerpTimer, initPos, uiTagPrefab)

    void Start() override;
    void Update() override;

    // The other way to the bar, through the world: after a second the tag
    // stops falling and glides in one second to the point under the bar at
    // height 2, then counts and goes.
    engine::Routine GoToUi();

private:
    engine::Routine ConvertToUiElement();
    void FlyCopyToBar(const engine::Vector2& screenPoint);
};

}  // namespace Tessarin
