#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ShortList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/cards/CardUpgradeType.h"
#include "game/cards/StarFill.h"
#include "game/leveldata/ILevelObject.h"

namespace Tessarin {

// An upgrade card on the track. Bomb hits fill its stars; a full row of stars
// raises its level and its value. When the character comes within 7 units it is
// collected: it hops to the track's left edge, travels ahead to the transition
// zone and waits in a holding slot there until the player places it. Platform
// cards (bought upgrades) use the same component with bought stars instead.
class PickableCard : public engine::Component, public Tools::LevelEditor::ILevelObject {
public:
    // The per-placement parameters of a card in a level layout.
    struct PrefabData {
        CardUpgradeType UpgradeType = CardUpgradeType::POWER;
        float FillRate = 0;  // star progress per point of bomb damage
        bool IsLastCard = false;  // collecting it sets the running speed to 5
        ENGINE_FIELDS(PrefabData, UpgradeType, FillRate, IsLastCard)
    };

    static constexpr float CollectDistance = 7;
    // The size of every card lying in a slot, collected or bought, so that one card changes places with
    // another between a holding slot and a platform: its board then lies 1.16 wide, a little over either.
    static constexpr engine::Vector3 LyingScale{0.4f, 0.45f, 0.4f};

    // A quad on the card's face whose own material shows the kind's picture.
    engine::Ref<engine::MeshRenderer> typeImage;
    engine::Ref<engine::MeshRenderer> bgRenderer;
    engine::ShortList<engine::Ref<StarFill>, 3> starFills;
    int32_t currentStar = 0;
    engine::Ref<engine::TextMesh> typeText;
    engine::Ref<engine::TextMesh> amountText;
    engine::Ref<engine::GameObject> stars;
    bool canCheck = true;
    int32_t currentLevel = 0;
    bool noStar = false;
    float currentCardPower = 0;
    PrefabData Data;
    ENGINE_FIELDS(PickableCard, typeImage, bgRenderer, starFills, currentStar, typeText, amountText, stars, canCheck,
                  currentLevel, noStar, currentCardPower, Data)

    void Start() override;
    void OnDisable() override;
    void Update() override;

    void SetupCard();
    void IncreaseCardValue(float value);
    void AddStar(int cardNo);
    void AddExistingStars(int cardNo);
    // Retired at the end of the transition phase: no more hits, no more checks.
    void Disable();

    std::string SaveParameters() override;
    // Throws std::invalid_argument for a kind outside 0 to 5 or a fill rate that is negative or not finite.
    void LoadParameters(const std::string& json) override;

    // "+2", "+1.5".
    static std::string FormatValue(float value);
    // The settings key of a platform slot's bought stars.
    static std::string StarKey(int cardNo);
    // Turns every collider of `go` on or off.
    static void SetCollidersEnabled(engine::GameObject& go, bool enabled);
    static bool AnyColliderEnabled(const engine::GameObject& go);

private:
    void CheckDistance();
    void MoveToSide();
    void TravelToZone();
    void ArriveAtZone();
    void CheckStars();
    bool HasValue() const;
    float StatForLevel() const;
    void ShowValue();
    StarFill& Star(int index) const;
    bool subscribed = false;
};

}  // namespace Tessarin
