#pragma once
#include "engine/core/Component.h"

namespace Tessarin {

// The scene's start control: a tap while the level waits starts it; a tap
// after a win loads the game scene again, which builds the next level.
class TapToStart : public engine::Component {
public:
    // Seconds after the win before a tap moves on, so the win can be seen.
    float nextLevelDelay = 1.5f;
    ENGINE_FIELDS(TapToStart, nextLevelDelay)

    void Update() override;

private:
    double wonAt = -1;
};

}  // namespace Tessarin
