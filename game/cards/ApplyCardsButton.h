#pragma once
#include "engine/core/Component.h"

namespace Tessarin {

// The apply button of the HUD's transition-phase area: pressing it closes the
// phase (the slots take over their cards and the run resumes) and hides the area.
class ApplyCardsButton : public engine::Component {
public:
    // The area shown during the phase; hidden again once the button is pressed.
    engine::Ref<engine::GameObject> area;
    ENGINE_FIELDS(ApplyCardsButton, area)

    void Start() override;
    void Apply();
};

}  // namespace Tessarin
