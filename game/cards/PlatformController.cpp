/*
 * Keeps the platform slots in step with one stored purchase count. At level start that count
 * decides how many slots get their card back; a new purchase reads it to choose between a new card
 * and a star for an existing one. The count goes up only after that work, because the choice
 * depends on how many were bought before. Slots are reached through one checked lookup, which
 * throws on a missing slot.
 */
#include "game/cards/PlatformController.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/cards/CardController.h"
#include "game/core/Services.h"

namespace Tessarin {

namespace {
constexpr const char* UpgradeKey = "PlatformUpgradeNo";
}

int PlatformController::PlatformUpgradeNo() { return std::max(Main::Services::GetInt(UpgradeKey, 0), 0); }

engine::Transform& PlatformController::Slot(int slotNo) const {
    if (slotNo < 0 || static_cast<size_t>(slotNo) >= cardSlots.size() || !cardSlots[static_cast<size_t>(slotNo)])
        throw engine::MissingReferenceError("PlatformController has no card slot " + std::to_string(slotNo));
    return *cardSlots[static_cast<size_t>(slotNo)];
}

void PlatformController::AddExistingCards() {
    // With 5 upgrades stored, three cards are spawned; the two later purchases were stars, which
    // AddExistingStars handles for each slot.
    int n = std::min(PlatformUpgradeNo(), SlotCount);
    for (int i = 0; i < n; ++i) SpawnCard(i).AddExistingStars(i);
}

void PlatformController::UpgradeCardSlot() {
    int n = PlatformUpgradeNo();
    // Counts 0 to 2 fill slots 0 to 2. From 3 on the remainder picks the slot: a count of 4 gives
    // 4 % 3 = 1, so slot 1 gets the star.
    if (n < SlotCount) SpawnCard(n);
    else UpgradeExistingCard(n % SlotCount);
    // If either branch throws, this is not reached and the stored count stays as it was.
    CountBoughtCard();
}

void PlatformController::CountBoughtCard() {
    int now = PlatformUpgradeNo();
    // At INT_MAX the count stays put, because adding 1 would overflow a signed int.
    if (now < INT_MAX) Main::Services::SetInt(UpgradeKey, now + 1);
}

PickableCard& PlatformController::SpawnCard(int slotNo) {
    engine::Transform& slot = Slot(slotNo);
    if (!cardPrefab) throw engine::MissingReferenceError("PlatformController.cardPrefab is not set");
    auto& go = GetScene().Instantiate(*cardPrefab, nullptr, slot.Position(), engine::EulerToQuaternion({90, 0, 0}));
    auto* card = go.GetComponent<PickableCard>();
    if (!card) throw engine::MissingReferenceError("card template \"" + cardPrefab->Name() + "\" has no PickableCard");
    PickableCard::SetCollidersEnabled(go, false);
    card->Data.UpgradeType = CardUpgradeType::DISTANCE;
    card->SetupCard();
    auto& t = go.GetTransform();
    t.SetParent(&slot, true);
    // Starts at local height 0.5 so that the tween below can drop the card to 0.05.
    t.SetLocalPosition({0, 0.5f, 0.05f});
    t.SetLocalScale(PickableCard::LyingScale);
    if (static_cast<size_t>(slotNo) < particles.size() && particles[static_cast<size_t>(slotNo)])
        particles[static_cast<size_t>(slotNo)]->Play();
    engine::Tweens::MoveLocalY(t, 0.05f, 0.25f);
    card->canCheck = false;
    auto* holder = slot.GetGameObject().GetComponentInParent<CardController>();
    if (!holder) throw engine::MissingReferenceError("card slot " + std::to_string(slotNo) + " has no CardController");
    holder->SetCard(CardUpgradeType::DISTANCE, 0, card);
    return *card;
}

void PlatformController::UpgradeExistingCard(int cardNo) {
    auto* card = Slot(cardNo).GetGameObject().GetComponentInChildren<PickableCard>(true);
    // A star bought for a slot whose card is gone still counts as bought; there is nothing to show it on.
    if (!card) return engine::Debug::LogWarning("no card on slot " + std::to_string(cardNo) + " to take the bought star");
    card->AddStar(cardNo);
}

}  // namespace Tessarin
