#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "game/autoplay/AutoplayProfile.h"
#include "game/autoplay/CardPhasePlayer.h"
#include "game/autoplay/ShopPlayer.h"
#include "game/autoplay/SteeringAim.h"
#include "game/autoplay/WheelPlayer.h"

namespace Tessarin {

// A simple built-in player for headless runs and tests. Before every frame it
// decides what a person would do and feeds it through the engine's input: a
// tap to start, then a finger held on the screen and dragged sideways toward
// the next container ahead and away from obstacles in the way. Before the
// tap it shops at the upgrade panel, unless told to play on what it has.
// Its profile sets how late and how exactly it steers and how it taps the wheel.
class AutoPlayer {
public:
    explicit AutoPlayer(bool shops = true, const AutoplayProfile& profile = {})
        : shops(shops), aim(profile), wheel(profile) {}

    // Call before each frame; false once the level has ended (won or lost).
    bool Feed(engine::Runtime& runtime);

    // Where the character should be sideways, given what lies ahead (exposed for tests).
    static float DesiredX(const engine::Scene& scene, const engine::Vector3& player);

    // Pixels of finger movement per unit of sideways distance still to cover,
    // on a 720-pixel-wide screen (scaled with the width, as the steering is).
    float pixelsPerUnit = 40;

private:
    enum class Phase { Waiting, Tapped, Playing, Done };
    bool shops;
    Phase phase = Phase::Waiting;
    int framesWaited = 0;
    engine::Vector2 finger{360, 300};
    bool fingerDown = false;
    CardPhasePlayer cards;
    ShopPlayer shop;
    SteeringAim aim;
    WheelPlayer wheel;
};

}  // namespace Tessarin
