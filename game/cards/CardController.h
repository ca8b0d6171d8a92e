#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "game/cards/CardUpgradeType.h"
#include "game/cards/PickableCard.h"

namespace Tessarin {

// One card slot on a platform: what card it holds, published to every bomb
// that hops over it (the slot's object is tagged "Platform"). The slot takes
// over the card lying on it when the player closes the transition phase, and
// lets its card be dragged again when the next phase begins.
class CardController : public engine::Component {
public:
    static constexpr float TakeOverRadius = 1;

    // A slot without a card is Empty; the kind's zero value would read as a POWER card of value 0.
    CardUpgradeType myType = CardUpgradeType::Empty;
    int32_t tierNo = 0;
    float myPower = 0;
    engine::Ref<engine::MeshRenderer> cardImage;
    engine::Ref<engine::Transform> cardParent;
    engine::Ref<PickableCard> currentCard;
    ENGINE_FIELDS(CardController, myType, tierNo, myPower, cardImage, cardParent, currentCard)

    void Start() override;
    void OnDisable() override;
    void OnTriggerExit(engine::Collider& other) override;

    void SetCard(CardUpgradeType type, int tier, PickableCard* card);
    // When the transition phase begins: the card on this slot can be dragged like the collected ones.
    void ActivateExistingCard();
    // When the player closes the phase: the card lying on the slot becomes the slot's.
    void MakeCardsYours();
    // A collider left the slot's volume: the slot's own card dragged off leaves it empty.
    void HandleExit(engine::GameObject& other);

private:
    bool subscribed = false;
};

}  // namespace Tessarin
