#include "game/cards/TransitionPhaseController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/cards/PickableCard.h"

namespace Tessarin {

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

}  // namespace Tessarin
