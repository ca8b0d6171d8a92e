/*
 * Carries a card from the track to the transition zone and keeps its value on the way. Start
 * dresses the card for its kind, and Update then polls the runner's distance until MoveToSide
 * collects it. From there each tween's completion starts the next step: the side jump,
 * TravelToZone, ArriveAtZone, and last the zone's GoForSlot. Until a kind is marked noStar,
 * IncreaseCardValue fills stars and CheckStars turns a full set into a level, which sets the
 * card's power. AddStar and AddExistingStars bypass levels and keep a star count in the stored
 * player data instead.
 */
#include "game/cards/PickableCard.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/content/Records.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/cards/CardController.h"
#include "game/core/RunTally.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

using engine::MissingReferenceError;
using engine::Ref;

namespace {

Main::GameData& GameData() {
    if (!Main::CORE::DATA) throw MissingReferenceError("no GameData registered in CORE");
    return *Main::CORE::DATA;
}

void SetText(const Ref<engine::TextMesh>& label, const std::string& text, const char* which) {
    if (!label) throw MissingReferenceError(std::string("card's ") + which + " is not set");
    label->SetText(text);
}

}  // namespace

// The plus sign is fixed text in front of the number, so 0.5 reads "+0.5".
std::string PickableCard::FormatValue(float value) { return "+" + fmt::format("{}", value); }
std::string PickableCard::StarKey(int cardNo) { return fmt::format("StarCount{}", cardNo); }

void PickableCard::SetCollidersEnabled(engine::GameObject& go, bool enabled) {
    for (auto* c : go.GetComponents<engine::Collider>()) c->SetEnabled(enabled);
}

// CardController::HandleExit relies on this to tell a card dragged off its slot from one whose
// colliders were switched off in place.
bool PickableCard::AnyColliderEnabled(const engine::GameObject& go) {
    for (auto* c : go.GetComponents<engine::Collider>())
        if (c->Enabled()) return true;
    return false;
}

void PickableCard::Start() {
    SetupCard();
    PlayerController::OnTransitionEnded.AddListener(this, &PickableCard::Disable);
    // Set only after the listener is added, so OnDisable removes nothing when Start has not run or
    // SetupCard threw.
    subscribed = true;
}

void PickableCard::OnDisable() {
    if (!subscribed) return;
    PlayerController::OnTransitionEnded.RemoveListener(this, &PickableCard::Disable);
    subscribed = false;
}

void PickableCard::Update() {
    if (canCheck) CheckDistance();
}

bool PickableCard::HasValue() const {
    auto t = Data.UpgradeType;
    return t == CardUpgradeType::POWER || t == CardUpgradeType::DISTANCE || t == CardUpgradeType::SIZE;
}

void PickableCard::SetupCard() {
    const CardUpgradeType t = Data.UpgradeType;
    // An Empty card stops here and keeps the picture, material and texts it had.
    if (!IsCardKind(t)) return;
    auto& data = GameData();
    const CardData& kind = data.CardDatas[t];
    if (!typeImage) throw MissingReferenceError("card's typeImage is not set");
    typeImage->GetMaterial().mainTexture = kind.CardTexTure;
    if (!bgRenderer) throw MissingReferenceError("card's bgRenderer is not set");
    // Only this local list is edited; the renderer shows the new background once SetMaterials
    // hands it back.
    auto materials = bgRenderer->SharedMaterials();
    if (materials.size() < 2)
        throw std::invalid_argument("card body \"" + bgRenderer->GetGameObject().Name() +
                                    "\" needs two materials, the kind's background going in the second");
    materials[1] = data.CardBgMaterials.Shared(t);
    bgRenderer->SetMaterials(std::move(materials));
    SetText(typeText, CardTypeName(t), "typeText");
    // Shows the first stat without setting currentCardPower, which ShowValue does later. GUIDED
    // and DOUBLE have no amount, so they lose their stars and ignore IncreaseCardValue.
    if (HasValue()) return SetText(amountText, FormatValue(kind.Stat(0)), "amountText");
    if (stars) stars->SetActive(false);
    noStar = true;
}

float PickableCard::StatForLevel() const {
    // A card keeps growing past its kind's last value; it is worth that last value from then on.
    const auto& stats = GameData().CardDatas[Data.UpgradeType].Stats;
    // Must come before the index is worked out: size() - 1 on an empty list would wrap round to a
    // huge number.
    if (stats.empty()) throw std::out_of_range("card kind " + CardTypeName(Data.UpgradeType) + " has no Stats");
    // With three stats, level 1 reads index 1, level 5 reads index 2, and a negative level reads
    // index 0.
    size_t i = std::min(static_cast<size_t>(std::max(currentLevel, 0)), stats.size() - 1);
    return stats[i];
}

void PickableCard::ShowValue() {
    currentCardPower = StatForLevel();
    SetText(amountText, FormatValue(currentCardPower), "amountText");
}

StarFill& PickableCard::Star(int index) const {
    if (starFills.empty()) throw std::invalid_argument("card \"" + GetGameObject().Name() + "\" has no stars");
    if (index < 0 || static_cast<size_t>(index) >= starFills.size() || !starFills[static_cast<size_t>(index)])
        throw MissingReferenceError("card \"" + GetGameObject().Name() + "\" has no star " + std::to_string(index));
    return *starFills[static_cast<size_t>(index)];
}

void PickableCard::IncreaseCardValue(float value) {
    if (noStar) return;
    StarFill& star = Star(currentStar);
    // At a FillRate of 0.25 and a value of 2, a star at 0.25 is filled to 0.75. Stars are checked
    // only when the tween ends, and the references let it outlive the card or star.
    float end = star.FillAmount() + Data.FillRate * value;
    Ref<StarFill> s(star);
    Ref<PickableCard> self(*this);
    engine::Tweens::FillAmountTo(
        star, [s] { return s ? s->FillAmount() : 0.0f; }, [s](float v) { if (s) s->SetFillAmount(v); }, end, 0.1f)
        .OnComplete([self] {
            if (self) self->CheckStars();
        });
}

// Moves on by at most one star per call. With three stars, filling the one at index 2 makes
// currentStar 3, so the level rises, the new value is shown and all three start again from zero.
void PickableCard::CheckStars() {
    const int n = static_cast<int>(starFills.size());
    if (currentStar < n && Star(currentStar).FillAmount() >= 1) ++currentStar;
    if (currentStar < n) return;
    ++currentLevel;
    ShowValue();
    currentStar = 0;
    for (int i = 0; i < n; ++i) Star(i).SetFillAmount(0);
}

void PickableCard::CheckDistance() {
    auto& player = PlayerController::Instance;
    if (!player) return;
    // Only z counts, so a card is collected however far to the side it lies.
    if (!(GetTransform().Position().z < player->GetTransform().Position().z + CollectDistance)) return;
    MoveToSide();
    if (Data.IsLastCard) player->SpeedUp();
}

void PickableCard::MoveToSide() {
    SetCollidersEnabled(GetGameObject(), false);
    auto& t = GetTransform();
    engine::Tweens::Scale(t, LyingScale, 0.5f);
    engine::Tweens::Rotate(t, {90, 0, 0}, 0.5f);
    Ref<PickableCard> self(*this);
    engine::Tweens::JumpLocal(t, {-3.75f, 0.6f, t.Position().z}, 2, 1, 0.5f).OnComplete([self] {
        if (self) self->TravelToZone();
    });
    // Stops Update from collecting the card again, which would restart the tweens, count it twice
    // and repeat SpeedUp for a last card.
    canCheck = false;
    ++Main::RunTally::cardsCollected;
    // Gives currentCardPower its value even for a card that never gained a level; the slot copies
    // that power in MakeCardsYours.
    if (HasValue()) ShowValue();
}

void PickableCard::TravelToZone() {
    auto& zone = TransitionPhaseController::Instance;
    if (!zone) throw MissingReferenceError("card \"" + GetGameObject().Name() + "\" was collected in a level with no transition zone");
    Ref<PickableCard> self(*this);
    // The 10 is a speed, not a duration: a zone 30 units away is reached in 3 seconds.
    engine::Tweens::MoveZ(GetTransform(), zone->GetTransform().Position().z, 10)
        .SetSpeedBased()
        .SetEase(engine::Ease::Linear)
        .OnComplete([self] {
            if (self) self->ArriveAtZone();
        });
}

void PickableCard::ArriveAtZone() {
    auto& zone = TransitionPhaseController::Instance;
    if (!zone) throw MissingReferenceError("the transition zone is gone");
    auto& t = GetTransform();
    Ref<PickableCard> self(*this);
    engine::Tweens::Rotate(t, {0, 0, -90}, 0.1f);
    // Rise, then slide: GoForSlot comes about 0.35 seconds after arrival, so the zone is looked up
    // afresh in case it has gone by then.
    engine::Tweens::MoveY(t, 1, 0.1f).OnComplete([self] {
        if (!self) return;
        engine::Tweens::MoveX(self->GetTransform(), -2, 0.25f).OnComplete([self] {
            if (self && TransitionPhaseController::Instance)
                TransitionPhaseController::Instance->GoForSlot(self->GetTransform());
        });
    });
    // Joins the zone's list at once, while the card is still moving and has no slot yet.
    zone->cards.emplace_back(*this);
}

// Runs when the transition phase ends. A card on a platform slot gets its colliders back from
// CardController::ActivateExistingCard at the next phase.
void PickableCard::Disable() {
    SetCollidersEnabled(GetGameObject(), false);
    SetEnabled(false);
}

void PickableCard::AddStar(int cardNo) {
    // A full card is left alone and nothing is stored. The full set stays lit, since this path
    // does not go through CheckStars.
    if (currentStar >= static_cast<int>(starFills.size())) return;
    Star(currentStar).SetFillAmount(1);
    ++currentStar;
    Main::Services::SetInt(StarKey(cardNo), currentStar);
}

void PickableCard::AddExistingStars(int cardNo) {
    // A stored count is player data: keep it within the stars this card has.
    int stored = Main::Services::GetInt(StarKey(cardNo), 0);
    currentStar = std::clamp(stored, 0, static_cast<int>(starFills.size()));
    for (int i = 0; i < currentStar; ++i) Star(i).SetFillAmount(1);
    // The card must already be parented under its slot, which takes the star count as its tier.
    auto* slot = GetGameObject().GetComponentInParent<CardController>();
    if (!slot) throw MissingReferenceError("platform card \"" + GetGameObject().Name() + "\" lies on no card slot");
    slot->tierNo = currentStar;
    SetEnabled(false);
}

std::string PickableCard::SaveParameters() { return engine::Records::Write(Data); }

void PickableCard::LoadParameters(const std::string& json) {
    // Works on a copy, so a rejected record leaves Data as it was. The card's look is not
    // refreshed here; that is SetupCard's work.
    PrefabData read = Data;
    engine::Records::Overwrite(read, json);
    auto kind = static_cast<long long>(read.UpgradeType);
    if (kind < 0 || kind > static_cast<long long>(CardUpgradeType::Empty))
        throw std::invalid_argument("card parameter \"UpgradeType\" is " + std::to_string(kind) +
                                    ", not a card kind (0 POWER to 4 SIZE, 5 Empty)");
    // A NaN rate would keep a star from ever comparing as full, and a negative one would drain it.
    if (!std::isfinite(read.FillRate) || read.FillRate < 0)
        throw std::invalid_argument("card parameter \"FillRate\" must be a finite number of at least 0");
    Data = read;
}

}  // namespace Tessarin
