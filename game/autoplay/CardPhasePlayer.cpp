#include "game/autoplay/CardPhasePlayer.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/cards/ApplyCardsButton.h"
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

// What a card is worth to a bomb, for ordering: doubling and guided flight first, then power by its value.
float Worth(const PickableCard& card) {
    switch (card.Data.UpgradeType) {
        case CardUpgradeType::DOUBLE: return 100;
        case CardUpgradeType::POWER: return 10 + card.currentCardPower;
        case CardUpgradeType::GUIDED: return 8;
        case CardUpgradeType::SIZE: return 5;
        case CardUpgradeType::DISTANCE: return 3;
        default: return 0;
    }
}

std::vector<CardController*> PlatformSlots(engine::Scene& scene) { return scene.FindObjectsOfType<CardController>(); }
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
            nextSlot = 0;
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

PickableCard* CardPhasePlayer::BestWaitingCard() {
    // Chosen afresh for every slot: a tutorial lets only some cards be dragged until its first drop.
    PickableCard* best = nullptr;
    for (auto& c : TransitionPhaseController::Instance->cards) {
        if (!c || c->GetGameObject().GetComponentInParent<CardController>() || tried.count(c.Get())) continue;
        auto* drag = c->GetGameObject().GetComponent<Draggable>();
        if (!drag || !drag->IsActiveAndEnabled()) continue;
        if (!best || Worth(*c) > Worth(*best)) best = c.Get();
    }
    return best;
}

bool CardPhasePlayer::PlanNextDrag() {
    auto& zone = *TransitionPhaseController::Instance;
    auto slots = PlatformSlots(zone.GetScene());
    for (; nextSlot < static_cast<int>(slots.size()); ++nextSlot) {
        CardController& slot = *slots[static_cast<size_t>(nextSlot)];
        // A slot that already holds a card keeps it; only empty slots take one.
        if (slot.myType != CardUpgradeType::Empty) continue;
        PickableCard* card = BestWaitingCard();
        if (!card) return false;
        tried.insert(card);
        from = Extentions::Canvas::GetScreenPosition(card->GetTransform().Position());
        to = Extentions::Canvas::GetScreenPosition(slot.GetTransform().Position() + engine::Vector3{-0.05f, 0.55f, 0});
        ++nextSlot;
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
        auto* button = TransitionPhaseController::Instance->GetScene().FindObjectOfType<ApplyCardsButton>();
        auto* rect = button ? button->GetGameObject().GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
            // No button on the screen: the phase is closed as the scene's control would close it.
            PlayerController::Instance->FinishTransitionPhase();
            return true;
        }
        // Find the button on the screen: the middle of the points of a coarse grid that fall on it.
        engine::Vector2 sum{0, 0};
        int n = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 36; ++x) {
                engine::Vector2 p{(x + 0.5f) * engine::Screen::Width() / 36.0f, (y + 0.5f) * engine::Screen::Height() / 64.0f};
                if (!rect->ContainsScreenPoint(p)) continue;
                sum += p;
                ++n;
            }
        if (n == 0) {
            PlayerController::Instance->FinishTransitionPhase();
            return true;
        }
        to = sum / static_cast<float>(n);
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
