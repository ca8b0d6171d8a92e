#include "game/cards/TransitionPhaseController.h"

#include <string>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/cards/CardController.h"
#include "game/core/RunTally.h"
#include "game/cards/Draggable.h"
#include "game/cards/PickableCard.h"
#include "game/cards/TutorialManager.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

void TransitionPhaseController::Start() {
    PlayerController::OnTransitionStarted.AddListener(this, &TransitionPhaseController::SetupCardsForTransitionPhase);
    PlayerController::OnTransitionEnded.AddListener(this, &TransitionPhaseController::ActivateGameplayCamera);
    PlayerController::OnTransitionEnded.AddListener(this, &TransitionPhaseController::RemoveRemainingCards);
    PlayerController::TransitionWrapUp.AddListener(this, &TransitionPhaseController::StopPointing);
    subscribed = true;
    if (Main::CORE::DATA && Main::CORE::DATA->playerCamera) gameplayCamera = Main::CORE::DATA->playerCamera;
    // The game scene names no camera of its own: the rig brings it.
    if (!gameplayCamera && PlayerController::Instance && PlayerController::Instance->gameplayCamera)
        gameplayCamera = PlayerController::Instance->gameplayCamera->GetGameObject();
    // The phase's camera keeps to the platform row, which comes to rest ahead of the stopped character: following
    // the character instead, the view would leap ahead with it when it runs back to its platforms at the end.
    if (auto* view = transitionCamera ? transitionCamera->GetComponent<engine::VirtualCamera>() : nullptr)
        if (PlayerController::Instance && PlayerController::Instance->platformParent)
            view->follow = PlayerController::Instance->platformParent;
    DeactivateSlots();
}

void TransitionPhaseController::OnDisable() {
    if (!subscribed) return;
    PlayerController::OnTransitionStarted.RemoveListener(this, &TransitionPhaseController::SetupCardsForTransitionPhase);
    PlayerController::OnTransitionEnded.RemoveListener(this, &TransitionPhaseController::ActivateGameplayCamera);
    PlayerController::OnTransitionEnded.RemoveListener(this, &TransitionPhaseController::RemoveRemainingCards);
    PlayerController::TransitionWrapUp.RemoveListener(this, &TransitionPhaseController::StopPointing);
    subscribed = false;
}

void TransitionPhaseController::ActivateTransitionCamera(const engine::Vector3& playerPosition) {
    lastPlayerPosition = playerPosition;
    // A zone without a camera of its own keeps the gameplay camera for its phase.
    if (!transitionCamera) return;
    // Its virtual camera outranks the gameplay's: the real camera eases over to the placement the zone gives it.
    transitionCamera->SetActive(true);
    if (gameplayCamera) gameplayCamera->SetActive(false);
}

void TransitionPhaseController::ActivateGameplayCamera() {
    if (transitionCamera) transitionCamera->SetActive(false);
    if (gameplayCamera) gameplayCamera->SetActive(true);
}

void TransitionPhaseController::GoForSlot(engine::Transform& card) {
    if (cardNo < 0 || static_cast<size_t>(cardNo) >= cardSlots.size() || !cardSlots[static_cast<size_t>(cardNo)]) {
        // More cards than holding slots: the extra card waits where it arrived, beside the zone.
        engine::Debug::LogWarning("transition zone has no holding slot " + std::to_string(cardNo) + " for card \"" +
                                  card.GetGameObject().Name() + "\"");
        return;
    }
    auto& slot = *cardSlots[static_cast<size_t>(cardNo)];
    engine::Tweens::Move(card, slot.Position(), 0.5f);
    engine::Tweens::Rotate(card, {90, 0, 0}, 0.5f);
    ++cardNo;
}

void TransitionPhaseController::SetSlotColliders(bool on) {
    for (auto& slot : cardSlots)
        if (slot) PickableCard::SetCollidersEnabled(slot->GetGameObject(), on);
}
void TransitionPhaseController::ActivateSlots() { SetSlotColliders(true); }
void TransitionPhaseController::DeactivateSlots() { SetSlotColliders(false); }

engine::GameObject* TransitionPhaseController::SlotGroup() const {
    if (cardSlots.empty() || !cardSlots[0] || !cardSlots[0]->Parent()) return nullptr;
    return &cardSlots[0]->Parent()->GetGameObject();
}

void TransitionPhaseController::SetDraggable(PickableCard& card, bool on) {
    PickableCard::SetCollidersEnabled(card.GetGameObject(), on);
    if (auto* drag = card.GetGameObject().GetComponent<Draggable>()) drag->SetEnabled(on);
}

void TransitionPhaseController::SetupCardsForTransitionPhase() {
    ++Main::RunTally::transitionPhases;
    running = true;
    firstTutorial = Main::Services::GetInt("IsTutorialFinished", 0) == 0;
    swapTutorial = !firstTutorial && Main::Services::GetInt("PlatformUpgradeNo", 0) > 0 &&
                   Main::Services::GetInt("IsSwitchTutorialFinished", 0) == 0;
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i]) SetDraggable(*cards[i], MayDrag(*cards[i], i));
    if (bg) bg->SetActive(false);
    if (plane) engine::Tweens::MoveLocalZ(*plane, 3.9f, 0.5f);
    const bool tutorial = firstTutorial || swapTutorial;
    if (auto* group = SlotGroup()) group->SetActive(!tutorial);
    if (tutorial) StartRoutine(StartTutorialWithDelay());
}

void TransitionPhaseController::TakeCard(PickableCard& card) {
    cards.emplace_back(card);
    // A card handed over once the phase has begun is laid out under the same rule as the ones that were there.
    if (running) SetDraggable(card, MayDrag(card, cards.size() - 1));
}

// In a tutorial only the first card can be dragged, and in the swap tutorial the cards already on a platform too.
bool TransitionPhaseController::MayDrag(const PickableCard& card, size_t index) const {
    if (index == 0 || (!firstTutorial && !swapTutorial)) return true;
    return swapTutorial && card.GetGameObject().GetComponentInParent<CardController>();
}

engine::Routine TransitionPhaseController::StartTutorialWithDelay() {
    co_await engine::WaitForSeconds(1);
    // A scene without the HUD's tutorial manager (a preview of the zone) has no pointer to show.
    if (TutorialManager::Instance) TutorialManager::Instance->StartTutorial1();
}

void TransitionPhaseController::FinishTutorail() {
    firstTutorial = swapTutorial = false;
    for (auto& card : cards)
        if (card) SetDraggable(*card, true);
    if (auto* group = SlotGroup()) group->SetActive(true);
}

// A tutorial left unfinished keeps its stored flag, so it comes again at the next phase; its pointer goes now,
// with the phase, not over the running character.
void TransitionPhaseController::StopPointing() {
    StopAllRoutines();
    if (TutorialManager::Instance) TutorialManager::Instance->FinishTutorial1();
}

void TransitionPhaseController::RemoveRemainingCards() {
    running = false;
    // The holding slots' frames belong to the phase; left on, they would lie on the road as dark squares.
    if (auto* group = SlotGroup()) group->SetActive(false);
    const engine::Vector3 zone = GetTransform().Position();
    for (auto& card : cards) {
        if (!card) continue;
        auto& t = card->GetTransform();
        t.SetParent(nullptr, true);
        engine::Tweens::Move(t, {-3.5f, zone.y, zone.z}, 1);
    }
}

}  // namespace Tessarin
