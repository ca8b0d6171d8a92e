#pragma once
#include "engine/core/Component.h"

namespace Tessarin {

// The scene's start control: a tap while the level waits starts it. After the
// level ends its screen takes the taps (LevelEndScreen): one anywhere else does nothing.
class TapToStart : public engine::Component {
public:
    void Update() override;
};

}  // namespace Tessarin
