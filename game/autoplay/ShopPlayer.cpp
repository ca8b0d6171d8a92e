#include "game/autoplay/ShopPlayer.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/meta/UpgradeButton.h"

namespace Tessarin {

using Tools::UpgradeSystem::UpgradeButton;

namespace {
// A generous cap on one visit: every shipped step bought at once is far below it.
constexpr int MostTaps = 40;
// Frames after a release before looking again: the panel refreshes on the click.
constexpr int SettleFrames = 6;

float Wanted(const std::string& name) {
    if (name == "FIRE RATE") return 3;  // more bombs for every container
    if (name == "INCOME") return 2;
    return 1;
}

// Where a finger presses the button: the middle of its part on the screen; none when it is off the screen.
std::optional<engine::Vector2> Middle(const UpgradeButton& button) {
    auto* rect = button.GetGameObject().GetComponent<engine::RectTransform>();
    return rect ? rect->VisibleMiddle() : std::nullopt;
}
}  // namespace

float ShopPlayer::Worth(const UpgradeButton& button) {
    if (!button.UpgradeData) return 0;
    return Wanted(button.UpgradeData->UpgradeName) / static_cast<float>(button.Cost() + 1);
}

UpgradeButton* ShopPlayer::Choose(engine::Runtime& runtime) const {
    UpgradeButton* best = nullptr;
    for (UpgradeButton* b : runtime.ActiveScene().FindObjectsOfType<UpgradeButton>()) {
        // What a person sees: a button lit up with its price.
        if (!b->UpgradeData || !b->button || !b->button->IsInteractable() || !b->DoIHaveMoney()) continue;
        if (!Middle(*b)) continue;
        if (!best || Worth(*b) > Worth(*best)) best = b;
    }
    return best;
}

bool ShopPlayer::Feed(engine::Runtime& runtime, engine::Input& input) {
    switch (step) {
        case Step::Looking: {
            UpgradeButton* choice = taps < MostTaps ? Choose(runtime) : nullptr;
            if (!choice) {
                step = Step::Done;
                return false;
            }
            at = *Middle(*choice);
            input.PointerMoved(at);
            input.ButtonChanged(0, true);
            input.TouchChanged(0, at, true);
            step = Step::Pressed;
            return true;
        }
        case Step::Pressed:
            input.PointerMoved(at);
            input.ButtonChanged(0, false);
            input.TouchChanged(0, at, false);
            ++taps;
            step = Step::Settling;
            frames = 0;
            return true;
        case Step::Settling:
            if (++frames >= SettleFrames) step = Step::Looking;
            return true;
        case Step::Done: return false;
    }
    return false;
}

}  // namespace Tessarin
