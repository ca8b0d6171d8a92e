#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Tessarin {

class PickableCard;

// The mid-level card phase: the zone the character stops in, the holding
// slots where collected cards wait, and the list of the phase's cards.
class TransitionPhaseController : public engine::Component {
public:
    static inline engine::Ref<TransitionPhaseController> Instance;

    // The cards of the phase: collected ones in order of arrival, then the platform cards.
    std::vector<engine::Ref<PickableCard>> cards;
    // The holding slots, in filling order.
    std::vector<engine::Ref<engine::Transform>> cardSlots;
    int32_t cardNo = 0;
    ENGINE_FIELDS(TransitionPhaseController, cardSlots)

    void Awake() override { Instance = this; }
    // The character stopped at `playerPosition`: the transition camera takes over.
    void ActivateTransitionCamera(const engine::Vector3& playerPosition) { lastPlayerPosition = playerPosition; }
    // Moves a collected card into the next free holding slot.
    void GoForSlot(engine::Transform& card);

    engine::Vector3 lastPlayerPosition{0, 0, 0};
};

}  // namespace Tessarin
