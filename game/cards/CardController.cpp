#include "game/cards/CardController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/RunTally.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

void CardController::Start() {
    PlayerController::OnTransitionStarted.AddListener(this, &CardController::ActivateExistingCard);
    PlayerController::TransitionWrapUp.AddListener(this, &CardController::MakeCardsYours);
    subscribed = true;
}

void CardController::OnDisable() {
    // Disabled before Start has run, the slot has no listeners to remove.
    if (!subscribed) return;
    PlayerController::OnTransitionStarted.RemoveListener(this, &CardController::ActivateExistingCard);
    PlayerController::TransitionWrapUp.RemoveListener(this, &CardController::MakeCardsYours);
    subscribed = false;
}

void CardController::SetCard(CardUpgradeType type, int tier, PickableCard* card) {
    myType = type;
    tierNo = tier;
    currentCard = card;
}

void CardController::ActivateExistingCard() {
    auto* card = GetGameObject().GetComponentInChildren<PickableCard>(true);
    if (!card) return;
    if (!TransitionPhaseController::Instance) throw engine::MissingReferenceError("no transition zone for the slot's card");
    PickableCard::SetCollidersEnabled(card->GetGameObject(), true);
    // The zone decides whether it can be dragged, whether it laid the phase's cards out before this slot handed
    // it over or after.
    TransitionPhaseController::Instance->TakeCard(*card);
}

void CardController::OnTriggerExit(engine::Collider& other) { HandleExit(other.GetGameObject()); }

void CardController::HandleExit(engine::GameObject& other) {
    if (!other.CompareTag("InGameCard")) return;
    auto* card = other.GetComponentInParent<PickableCard>();
    if (!card || card->Data.UpgradeType != myType) return;
    // The physics reports an exit for a collider switched off too: a card retired where it lies has not left.
    if (!PickableCard::AnyColliderEnabled(card->GetGameObject())) return;
    myType = CardUpgradeType::Empty;
    tierNo = 0;
}

void CardController::MakeCardsYours() {
    auto near = engine::Physics::OverlapSphere(GetTransform().Position(), TakeOverRadius,
                                               1u << engine::Layers::NameToLayer("Card"));
    // A card's collider is larger than the gap between platforms, so touching the sphere is not enough: the
    // slot takes the card whose centre lies nearest to it, within the radius, and a neighbour never takes it.
    const engine::Vector3 here = GetTransform().Position();
    PickableCard* card = nullptr;
    // Starts at the radius, so a centre farther off never counts. Of two cards at 0.4 and 0.9, the
    // one at 0.4 wins in either order.
    float best = TakeOverRadius;
    for (auto* c : near) {
        auto* candidate = c->GetGameObject().GetComponentInParent<PickableCard>();
        if (!candidate) continue;
        float d = glm::length(candidate->GetTransform().Position() - here);
        if (d > best) continue;
        best = d;
        card = candidate;
    }
    // With no card in reach the slot's fields stay as they are; emptying them is HandleExit's
    // work.
    if (!card) return;
    auto& t = card->GetTransform();
    // A card already under the slot was placed earlier and is not counted again. The test has to
    // come before SetParent, which changes its answer.
    if (!t.IsChildOf(GetTransform())) ++Main::RunTally::cardsPlaced;
    t.SetParent(cardParent ? cardParent.Get() : &GetTransform(), true);
    myType = card->Data.UpgradeType;
    tierNo = card->currentStar;
    myPower = card->currentCardPower;
    if (!TransitionPhaseController::Instance) return;
    auto& cards = TransitionPhaseController::Instance->cards;
    cards.erase(std::remove_if(cards.begin(), cards.end(), [card](const engine::Ref<PickableCard>& c) { return c.Get() == card; }),
                cards.end());
}

}  // namespace Tessarin
