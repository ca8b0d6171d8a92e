#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tessarin {

// The mid-level card phase. For now only the entry the character calls when it
// reaches the transition zone; the camera switch and the card layout come with
// the card phase itself.
class TransitionPhaseController : public engine::Component {
public:
    static inline engine::Ref<TransitionPhaseController> Instance;

    void Awake() override { Instance = this; }
    // The character stopped at `playerPosition`: the transition camera takes over.
    void ActivateTransitionCamera(const engine::Vector3& playerPosition) { lastPlayerPosition = playerPosition; }

    engine::Vector3 lastPlayerPosition{0, 0, 0};
};

}  // namespace Tessarin
