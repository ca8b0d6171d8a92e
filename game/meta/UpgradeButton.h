#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/UpgradeData.h"

namespace Tessarin::Tools::UpgradeSystem {

// A button of the upgrade panel: the upgrade's icon, name, level and price,
// greyed out while the money does not cover the price and showing its max
// display once every step is bought. A click buys the next step; with phases
// (phaseCount > 0) a level takes phaseCount purchases, one phase icon each.
//
// Stored per upgrade N: N + "_Level" (levels bought), N + "PhaseCount"
// (purchases toward the next level) and N (the effect value of the last level
// bought, which the gameplay reads).
class UpgradeButton : public engine::Component {
public:
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> LevelText;
    engine::Ref<engine::Text> NameOfUpgradeText;
    engine::Ref<engine::Text> moneyText;
    engine::Ref<engine::GameObject> grayFilter;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::GameObject> priceArea;
    engine::Ref<engine::GameObject> adArea;
    engine::Ref<engine::GameObject> maxArea;
    // Pictures by content path.
    std::string GrayIcons;
    std::string NormalIcons;
    std::string GrayBackgroundIcon;
    std::string BackgroundIcon;
    engine::Ref<engine::Image> BackgroundImage;
    int32_t phaseCount = 0;
    int32_t currentPhase = 0;
    std::vector<engine::Ref<engine::GameObject>> phases;
    engine::AssetPtr<Tools::UpgradeSystem::UpgradeData> UpgradeData;
    ENGINE_FIELDS(UpgradeButton, Icon, LevelText, NameOfUpgradeText, moneyText, grayFilter, button, priceArea, adArea,
                  maxArea, GrayIcons, NormalIcons, GrayBackgroundIcon, BackgroundIcon, BackgroundImage, phaseCount,
                  currentPhase, phases, UpgradeData)

    // Raised on every level bought with money.
    engine::Event<> OnUpgrade;

    // More purchases per level than any panel shows icons for is a content mistake.
    static constexpr int32_t MaxPhases = 100;
    void CheckFields(engine::FieldCheck& check);

    void Start() override;

    // Levels bought, as stored (0 without an upgrade).
    int Level() const;
    // Stores the level, held to 0 … the number of values, and shows it.
    void SetLevel(int64_t value);

    // The click: buys the next step when it is affordable, else does nothing.
    void HandleLevelUp();
    // A level without payment (a reward); raises no OnUpgrade.
    void FreeLevelUp();

    // Which step a click buys next: phaseCount × level + phase with phases, else the level.
    int64_t StepIndex() const;
    // The price the next click charges (0 once maxed).
    int Cost() const;
    bool HaveIMaxedOut() const;
    bool DoIHaveMoney() const;

    // Refreshes the display from the store and the money.
    void ButtonOrganizer();
    void ClosePhaseIcons();

private:
    const Tools::UpgradeSystem::UpgradeData& Data() const;
    std::string LevelKey() const;
    std::string PhaseKey() const;
    bool HasPhases() const { return phaseCount > 0; }
    void LevelUp();
    // LevelUp's steps, inside its transaction.
    void Pay();
    void ShowPhaseIcon(int index);
    void OrganizeEveryButton();
    void WarnAboutRemoteLists() const;

    // Between a level bought with phases and ClosePhaseIcons.
    bool lockedForPhaseIcons = false;
};

}  // namespace Tessarin::Tools::UpgradeSystem
