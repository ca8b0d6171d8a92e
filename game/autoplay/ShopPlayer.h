#pragma once
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Tessarin {

namespace Tools::UpgradeSystem {
class UpgradeButton;
}

// The built-in player's visit to the upgrade panel while a level waits: as
// long as an upgrade it wants is affordable it taps the one it values most, a
// press and a release on the button as a finger gives them, and looks again
// once the panel has refreshed. Nothing affordable (or no panel): it is done.
class ShopPlayer {
public:
    // Call before each frame while the level waits; true while shopping, when
    // the frame's input is this player's.
    bool Feed(engine::Runtime& runtime, engine::Input& input);

    // How much the player wants the button's next step, per money of its price.
    static float Worth(const Tools::UpgradeSystem::UpgradeButton& button);

    int taps = 0;

private:
    enum class Step { Looking, Pressed, Settling, Done };
    Tools::UpgradeSystem::UpgradeButton* Choose(engine::Runtime& runtime) const;

    Step step = Step::Looking;
    int frames = 0;
    engine::Vector2 at{0, 0};
};

}  // namespace Tessarin
