#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Main {

// The "tap to play" control of the HUD: a button that starts the level once
// and then hides itself.
class TapToPlay : public engine::Component {
public:
    void Start() override;
    void Play();
};

}  // namespace Tessarin::Main
