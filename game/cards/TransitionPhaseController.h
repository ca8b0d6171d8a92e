#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/ShortList.h"
#include "engine/core/Transform.h"

namespace Tessarin {

class PickableCard;

// The mid-level card phase. The zone (a trigger tagged "TransitionPhase") owns
// its camera and scenery, the holding slots where collected cards wait and the
// list of the phase's cards. When the phase begins it lays the cards out for
// dragging, under the two tutorials' restrictions; when it ends it switches
// back to the gameplay camera and moves the cards nobody placed aside.
class TransitionPhaseController : public engine::Component {
public:
    static inline engine::Ref<TransitionPhaseController> Instance;

    engine::Ref<engine::GameObject> gameplayCamera;
    engine::Ref<engine::GameObject> transitionCamera;
    engine::Ref<engine::GameObject> bg;
    // The cards of the phase: collected ones in order of arrival, then the platform cards.
    std::vector<engine::Ref<PickableCard>> cards;
    // The holding slots, in filling order; the first one's parent is the group the tutorials hide.
    engine::ShortList<engine::Ref<engine::Transform>, 6> cardSlots;
    int32_t cardNo = 0;
    engine::Ref<engine::Transform> plane;
    ENGINE_FIELDS(TransitionPhaseController, gameplayCamera, transitionCamera, bg, cardSlots, plane)

    void Awake() override { Instance = this; }
    void Start() override;
    void OnDisable() override;

    // The character stopped at `playerPosition`: the zone's camera placement takes over.
    void ActivateTransitionCamera(const engine::Vector3& playerPosition);
    void ActivateGameplayCamera();
    // Moves a collected card into the next free holding slot.
    void GoForSlot(engine::Transform& card);
    // The holding slots take drops only while a card is held.
    void ActivateSlots();
    void DeactivateSlots();
    void SetupCardsForTransitionPhase();
    // Adds a card to the phase's cards; once the phase has begun it can be dragged as the tutorials allow.
    void TakeCard(PickableCard& card);
    // A tutorial was completed: every card can be dragged and the holding slots show again.
    void FinishTutorail();
    void RemoveRemainingCards();
    // When the player closes the phase: a tutorial's pointer ends with it, finished or not.
    void StopPointing();

    engine::Vector3 lastPlayerPosition{0, 0, 0};
    // Between the phase's start and its end.
    bool IsRunning() const { return running; }

private:
    engine::Routine StartTutorialWithDelay();
    void SetDraggable(PickableCard& card, bool on);
    bool MayDrag(const PickableCard& card, size_t index) const;
    void SetSlotColliders(bool on);
    engine::GameObject* SlotGroup() const;
    bool subscribed = false;
    bool running = false;
    // The tutorial this phase teaches, if any.
    bool firstTutorial = false;
    bool swapTutorial = false;
};

}  // namespace Tessarin
