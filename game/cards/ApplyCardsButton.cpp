/*
 * Wires the Button on the same object to a handler that hides the area and ends the transition
 * phase.
 */
#include "game/cards/ApplyCardsButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

void ApplyCardsButton::Start() {
    auto* button = GetComponent<engine::Button>();
    if (!button) throw engine::MissingReferenceError("ApplyCardsButton on \"" + GetGameObject().Name() + "\" needs a Button");
    button->onClick.AddListener(this, &ApplyCardsButton::Apply);
}

void ApplyCardsButton::Apply() {
    // Checked before the area is hidden, so a press that fails here leaves it on screen.
    if (!PlayerController::Instance) throw engine::MissingReferenceError("no runner to send back on its way");
    if (area) area->SetActive(false);
    PlayerController::Instance->FinishTransitionPhase();
}

}  // namespace Tessarin
