#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ShortList.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "game/cards/PickableCard.h"

namespace Tessarin {

// The platform row's bought cards. The first three platform upgrades each put
// a DISTANCE card on the next slot; every later one buys a star for one slot's
// card in turn. The cards are rebuilt from the stored counts at every level start.
class PlatformController : public engine::Component {
public:
    static constexpr int SlotCount = 3;

    engine::Ref<engine::GameObject> cardPrefab;
    engine::ShortList<engine::Ref<engine::Transform>, SlotCount> cardSlots;
    engine::ShortList<engine::Ref<engine::ParticleSystem>, SlotCount> particles;
    ENGINE_FIELDS(PlatformController, cardPrefab, cardSlots, particles)

    void Start() override { AddExistingCards(); }

    // One bought platform upgrade.
    void UpgradeCardSlot();
    void AddExistingCards();
    PickableCard& SpawnCard(int slotNo);
    void UpgradeExistingCard(int cardNo);

    // The stored number of platform upgrades bought, never below 0.
    static int PlatformUpgradeNo();
    // One more bought upgrade in the store, for a purchase made with no row to show it on.
    static void CountBoughtCard();

private:
    engine::Transform& Slot(int slotNo) const;
};

}  // namespace Tessarin
