#include "game/autoplay/WheelPlayer.h"

#include <algorithm>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/meta/SpinWheel.h"

namespace Tessarin {

using Tools::SpinWheel::Handle;
using Tools::SpinWheel::SpinWheel;

namespace {
// Seconds of a full turn of the wheel.
constexpr double TurnSeconds = 360.0 / SpinWheel::DegreesPerSecond;
// Seconds a win may go without a wheel on the screen before the player gives up on it.
constexpr double NoWheelSeconds = 5;

SpinWheel* ShownWheel() {
    auto& data = Main::CORE::DATA;
    if (!data) return nullptr;
    auto* wheel = data->GetScene().FindObjectOfType<SpinWheel>();
    return wheel && wheel->IsActiveAndEnabled() ? wheel : nullptr;
}

// Starts from 1, so a wheel whose slices give no multiplier has a best of 1. Children without a 2D
// collider are not counted as slices.
float BestSlice(const SpinWheel& wheel) {
    float best = 1;
    for (engine::Transform* child : wheel.wheel->GetTransform().Children())
        if (child->GetGameObject().GetComponent<engine::Collider2D>())
            if (std::optional<float> m = Handle::MultiplierIn(child->GetGameObject().Name())) best = std::max(best, *m);
    return best;
}

}  // namespace

bool WheelPlayer::Feed(engine::Runtime& runtime, engine::Input& input) {
    if (step == Step::Done) return false;
    auto& data = Main::CORE::DATA;
    if (!data || data->GameState() != Main::GameStates::Win) return false;
    double now = runtime.Time().time;
    if (shownAt < 0) shownAt = now;
    switch (step) {
        case Step::Waiting:
            if (!ShownWheel()) return now - shownAt < NoWheelSeconds;
            shownAt = now;
            if (atRandom) tapAfter = readSeconds + engine::Random::Range(0.0f, static_cast<float>(TurnSeconds));
            step = Step::Watching;
            return true;
        case Step::Watching:
            if (now - shownAt < (tapAfter ? *tapAfter : readSeconds)) return true;
            if (tapAfter ? PressClaim(input) : PressWhenTheBestComes(input, now)) step = Step::Releasing;
            return true;
        case Step::Releasing:
            input.PointerMoved(at);
            input.ButtonChanged(0, false);
            input.TouchChanged(1, at, false);
            step = Step::Done;
            return true;
        case Step::Done: return false;
    }
    return false;
}

bool WheelPlayer::PressWhenTheBestComes(engine::Input& input, double now) {
    SpinWheel* wheel = ShownWheel();
    if (!wheel || !wheel->claimButton) return false;
    float multiplier = wheel->Multiplier();
    bool justCame = multiplier != lastMultiplier && multiplier >= BestSlice(*wheel);
    lastMultiplier = multiplier;
    // Just as the slice comes under the pointer there is the most of it left for the tap.
    if (!justCame && now - shownAt < readSeconds + TurnSeconds) return false;
    return PressClaim(input);
}

bool WheelPlayer::PressClaim(engine::Input& input) {
    SpinWheel* wheel = ShownWheel();
    if (!wheel || !wheel->claimButton) return false;
    auto* rect = wheel->claimButton->GetGameObject().GetComponent<engine::RectTransform>();
    // A button off the screen cannot be pressed: the player keeps watching, as a person would be stuck.
    std::optional<engine::Vector2> middle = rect ? rect->VisibleMiddle() : std::nullopt;
    if (!middle) return false;
    at = *middle;
    input.PointerMoved(at);
    input.ButtonChanged(0, true);
    input.TouchChanged(1, at, true);
    return true;
}

}  // namespace Tessarin
