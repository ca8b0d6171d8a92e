#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Main {

// The "tap to play" control of the HUD: a button that starts the level once
// and then hides itself. It also hides when the level is started some other
// way (the debug console, a test), so it never sits over the running game.
// Over a level that could not be loaded it reads "next level" and goes on.
class TapToPlay : public engine::Component {
public:
    static constexpr const char* SkipLabel = "next level";
    void Start() override;
    void Update() override;
    void Play();
};

}  // namespace Tessarin::Main
