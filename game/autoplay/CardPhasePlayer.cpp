#include "game/autoplay/CardPhasePlayer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/CardChoice.h"
#include "game/bombs/BombStackController.h"
#include "game/cards/ApplyCardsButton.h"
#include "game/cards/CardData.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"
#include "game/cards/CardController.h"
#include "game/cards/Draggable.h"
#include "game/cards/PickableCard.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/extensions/Canvas.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

namespace {
constexpr int SettleFrames = 90;  // the cards' last slide and the apply area's second
constexpr int SlideFrames = 24;
constexpr int HoldFrames = 8;
// A card this close (across the track's plane) to a platform slot lies on it.
constexpr float OnSlotReach = 0.6f;

// The platforms' card slots, platform 0 (the first a bomb lands on) first.
std::array<CardController*, 3> PlatformSlots() {
    std::array<CardController*, 3> slots{};
    auto& platforms = PlayerController::Instance->platforms;
    for (size_t i = 0; i < slots.size() && i < platforms.size(); ++i)
        if (platforms[i]) slots[i] = platforms[i]->GetGameObject().GetComponentInChildren<CardController>();
    return slots;
}

bool LiesOn(const PickableCard& card, const CardController& slot) {
    engine::Vector3 d = card.GetTransform().Position() - slot.GetTransform().Position();
    return std::hypot(d.x, d.z) < OnSlotReach;
}

bool CanDrag(const PickableCard& card) {
    auto* drag = card.GetGameObject().GetComponent<Draggable>();
    return drag && drag->IsActiveAndEnabled() && PickableCard::AnyColliderEnabled(card.GetGameObject());
}

// What the card would do to a bomb from a slot: POWER adds its value, DISTANCE and SIZE read their table by the
// card's full stars, the slot's tier (tier 3 as tier 2, as the bomb reads it).
CardOnOffer Offer(const PickableCard& card) {
    CardUpgradeType kind = card.Data.UpgradeType;
    if (kind != CardUpgradeType::DISTANCE && kind != CardUpgradeType::SIZE) return {kind, card.currentCardPower};
    int tier = card.currentStar == 3 ? 2 : card.currentStar;
    auto* data = Main::CORE::DATA.Get();
    if (!data) return {kind, 0};
    try {
        return {kind, data->CardDatas[kind].Stat(tier)};
    } catch (const std::exception&) {
        return {kind, 0};  // a tier past the table: the bomb would fail on it too, so it is worth nothing
    }
}

bool OnScreen(engine::Vector2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::Width()) &&
           p.y <= static_cast<float>(engine::Screen::Height());
}

float FrontBombDamage() {
    auto& stack = BombStackController::Instance;
    if (!stack || stack->currentBombs.empty() || !stack->currentBombs.front()) return 10;
    return stack->currentBombs.front()->Damage;
}
}  // namespace

bool CardPhasePlayer::PhaseRunning() const {
    auto& player = PlayerController::Instance;
    auto& zone = TransitionPhaseController::Instance;
    return player && zone && zone->IsRunning() && !player->canMove && engine::Camera::Main();
}

bool CardPhasePlayer::Feed(engine::Runtime& runtime, engine::Input& input) {
    switch (step) {
        case Step::Idle:
            if (!PhaseRunning()) return false;
            step = Step::Settling;
            frames = 0;
            return true;
        case Step::Settling:
            if (++frames < SettleFrames) return true;
            step = PlanNextDrag() ? Step::Dragging : Step::Applying;
            frames = 0;
            (void)runtime;
            return true;
        case Step::Dragging:
            FeedDrag(input);
            return true;
        case Step::Applying:
            if (FeedApply(input)) step = Step::Done;
            return true;
        case Step::Done:
            if (PhaseRunning()) return true;
            step = Step::Idle;
            tried.clear();
            return false;
    }
    return false;
}

bool CardPhasePlayer::PlanNextDrag() {
    // Planned afresh before every drag: the last drop moved cards, and a tutorial's first drop frees the others.
    auto slots = PlatformSlots();
    SlotCards onSlots;
    // A card lying on a slot that the pointer can reach can be swapped for a better one dropped onto it.
    std::array<bool, 3> swappable{false, false, false};
    std::vector<PickableCard*> waiting;
    for (auto& c : TransitionPhaseController::Instance->cards) {
        if (!c) continue;
        auto on = std::find_if(slots.begin(), slots.end(), [&](CardController* s) { return s && LiesOn(*c, *s); });
        if (on == slots.end()) {
            waiting.push_back(c.Get());
            continue;
        }
        auto at = static_cast<size_t>(on - slots.begin());
        onSlots[at] = Offer(*c);
        swappable[at] = PickableCard::AnyColliderEnabled(c->GetGameObject());
    }
    std::vector<CardOnOffer> offers;
    std::vector<bool> movable;
    for (PickableCard* c : waiting) {
        offers.push_back(Offer(*c));
        movable.push_back(CanDrag(*c) && !tried.count(c));
    }
    auto plan = CardChoice::Choose(onSlots, offers, movable, FrontBombDamage(), swappable);
    // The first tutorial's pointer shows the first card onto the first platform: the player does as shown.
    if (Main::Services::GetInt("IsTutorialFinished", 0) == 0 && slots[0] && !onSlots[0]) {
        auto first = std::find(movable.begin(), movable.end(), true);
        if (first != movable.end()) plan = {static_cast<int>(first - movable.begin()), -1, -1};
    }
    for (size_t s = 0; s < plan.size(); ++s) {
        if (plan[s] < 0 || !slots[s] || !movable[static_cast<size_t>(plan[s])]) continue;
        PickableCard& card = *waiting[static_cast<size_t>(plan[s])];
        tried.insert(&card);
        from = Extentions::Canvas::GetScreenPosition(card.GetTransform().Position());
        to = Extentions::Canvas::GetScreenPosition(slots[s]->GetTransform().Position() + engine::Vector3{-0.05f, 0.55f, 0});
        // A finger reaches only what is on the screen.
        if (!OnScreen(from) || !OnScreen(to)) continue;
        return true;
    }
    return false;
}

void CardPhasePlayer::FeedDrag(engine::Input& input) {
    int f = frames++;
    if (f == 0) {
        input.PointerMoved(from);
        input.ButtonChanged(0, true);
        return;
    }
    if (f <= SlideFrames) return input.PointerMoved(from + (to - from) * (static_cast<float>(f) / SlideFrames));
    if (f <= SlideFrames + HoldFrames) return input.PointerMoved(to);
    if (f == SlideFrames + HoldFrames + 1) {
        input.ButtonChanged(0, false);
        ++cardsDragged;
        return;
    }
    // A short pause for the drop's slide, then the next card or the button.
    if (f < SlideFrames + HoldFrames + 20) return;
    frames = 0;
    if (!PlanNextDrag()) step = Step::Applying;
}

bool CardPhasePlayer::FeedApply(engine::Input& input) {
    int f = frames++;
    if (f == 0) {
        // Only a button a person can see and reach closes the phase: with none on the screen the player waits, as
        // a person would be stuck.
        auto* button = TransitionPhaseController::Instance->GetScene().FindObjectOfType<ApplyCardsButton>();
        auto* rect = button && button->IsActiveAndEnabled() ? button->GetGameObject().GetComponent<engine::RectTransform>()
                                                           : nullptr;
        std::optional<engine::Vector2> middle = rect ? rect->VisibleMiddle() : std::nullopt;
        if (!middle) {
            frames = 0;
            return false;
        }
        to = *middle;
        input.PointerMoved(to);
        input.ButtonChanged(0, true);
        input.TouchChanged(1, to, true);
        return false;
    }
    input.PointerMoved(to);
    input.ButtonChanged(0, false);
    input.TouchChanged(1, to, false);
    return true;
}

}  // namespace Tessarin
