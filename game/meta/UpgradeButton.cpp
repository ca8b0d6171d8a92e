/*
 * Sells an upgrade step by step and keeps the panel in line with the stored progress. Start
 * restores the phase and level from the settings; a click goes through HandleLevelUp and LevelUp
 * to Pay, which takes the price, moves the phase or the level on and refreshes the buttons.
 * StepIndex joins level and phase into one position in the price and value lists, and the cost and
 * the maxed state follow from it. The level is read from the settings at each use, but the phase
 * is also held in currentPhase, so its two copies must change together.
 */
#include "game/meta/UpgradeButton.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Picture.h"
#include "engine/settings/Settings.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"

namespace Tessarin::Tools::UpgradeSystem {

namespace {
// How long the full row of phase icons stays lit, with the button locked, after a level is
// completed.
constexpr float phaseIconsSeconds = 0.5f;
}

void UpgradeButton::CheckFields(engine::FieldCheck& check) {
    for (auto [field, picture] : {std::pair{"GrayIcons", &GrayIcons}, {"NormalIcons", &NormalIcons},
                                  {"GrayBackgroundIcon", &GrayBackgroundIcon}, {"BackgroundIcon", &BackgroundIcon}})
        engine::Pictures::Check(check, field, *picture, "the icon shows a plain colour");
    // Zero and negative counts pass, because HasPhases takes them as an upgrade without phases.
    if (phaseCount <= MaxPhases) return;
    check.Warn("phaseCount", fmt::format("{} purchases a level is more than {}; {} is used", phaseCount, MaxPhases,
                                         MaxPhases));
    phaseCount = MaxPhases;
}

const UpgradeData& UpgradeButton::Data() const {
    if (!UpgradeData)
        throw engine::MissingReferenceError("UpgradeButton on \"" + GetGameObject().Name() + "\" has no UpgradeData");
    return *UpgradeData;
}

// Both keys are built from UpgradeName, so renaming an upgrade leaves its stored progress behind
// under the old name.
std::string UpgradeButton::LevelKey() const { return Data().UpgradeName + "_Level"; }
std::string UpgradeButton::PhaseKey() const { return Data().UpgradeName + "PhaseCount"; }

void UpgradeButton::Start() {
    WarnAboutRemoteLists();
    // The purchase that completes a level sets the phase back to 0, so the highest phase ever
    // stored is phaseCount - 1: with 3 phases the range is 0 to 2.
    int lastPhase = HasPhases() ? phaseCount - 1 : 0;
    currentPhase = Main::Services::GetIntInRange(PhaseKey(), 0, 0, lastPhase);
    SetLevel(Level());
    // Lights the icons of the phases already paid for: a stored phase of 2 lights icons 0 and 1.
    for (int i = 0; i < currentPhase; ++i) ShowPhaseIcon(i);
    if (button) button->onClick.AddListener(this, &UpgradeButton::HandleLevelUp);
    ButtonOrganizer();
}

void UpgradeButton::WarnAboutRemoteLists() const {
    std::string problem;
    Data().PricesPerLevel(&problem);
    if (!problem.empty())
        engine::Debug::LogWarning("{}: {}; the prices come from the built-in table", Data().UpgradeName, problem);
    // The lists write to the string only when there is a problem, so without this a fault in the
    // prices would be told again as one in the values.
    problem.clear();
    Data().ValuesPerLevel(&problem);
    if (!problem.empty())
        engine::Debug::LogWarning("{}: {}; the values come from the built-in table", Data().UpgradeName, problem);
}

int UpgradeButton::Level() const {
    if (!UpgradeData) return 0;
    // The level counts what has been bought, so it may equal the number of values: five values
    // allow levels 0 to 5.
    int most = static_cast<int>(Data().ValuesPerLevel().size());
    return Main::Services::GetIntInRange(LevelKey(), 0, 0, most);
}

void UpgradeButton::SetLevel(int64_t value) {
    int most = static_cast<int>(Data().ValuesPerLevel().size());
    // Clamped in 64 bits before narrowing, so a caller may pass a level plus one without overflow.
    int level = static_cast<int>(std::clamp<int64_t>(value, 0, most));
    Main::Services::SetInt(LevelKey(), level);
    // The display counts from one: nothing bought yet shows as "LVL 1".
    if (LevelText) LevelText->SetText(fmt::format("LVL {}", level + 1));
}

int64_t UpgradeButton::StepIndex() const {
    int64_t level = Level();
    // With 3 phases, level 2 and phase 1 the step is 3 * 2 + 1 = 7. The product is taken in 64
    // bits so it cannot overflow.
    return HasPhases() ? int64_t{phaseCount} * level + currentPhase : level;
}

bool UpgradeButton::HaveIMaxedOut() const { return StepIndex() > Data().StepCount() - 1; }

int UpgradeButton::Cost() const {
    // Must come before the lookup below, which would otherwise read past the steps the list is
    // sure to hold.
    if (HaveIMaxedOut()) return 0;
    // Every accepted price list holds at least one entry per step.
    return Data().PricesPerLevel()[static_cast<size_t>(StepIndex())];
}

bool UpgradeButton::DoIHaveMoney() const { return !HaveIMaxedOut() && Main::CORE::DATA->Money() >= Cost(); }

void UpgradeButton::ButtonOrganizer() {
    const auto& data = Data();
    if (NameOfUpgradeText) NameOfUpgradeText->SetText(data.UpgradeName);
    bool maxed = HaveIMaxedOut();
    if (priceArea) priceArea->SetActive(!maxed);
    if (maxArea) maxArea->SetActive(maxed);
    bool grey = maxed || !DoIHaveMoney();
    if (BackgroundImage) BackgroundImage->SetSprite(grey ? GrayBackgroundIcon : BackgroundIcon);
    if (Icon) Icon->SetSprite(grey ? GrayIcons : data.Icon);
    // An unaffordable upgrade stays clickable: the click then does nothing.
    if (button) button->SetInteractable(!maxed && !lockedForPhaseIcons);
    if (maxed || !moneyText) return;
    auto prices = data.PricesPerLevel();
    int64_t shown = std::min<int64_t>(StepIndex(), static_cast<int64_t>(prices.size()) - 1);
    moneyText->SetText(std::to_string(prices[static_cast<size_t>(shown)]));
}

void UpgradeButton::HandleLevelUp() {
    if (HaveIMaxedOut() || !DoIHaveMoney()) return;
    LevelUp();
}

void UpgradeButton::LevelUp() {
    // The price, the phase or the value and level, and what a listener stores
    // for the level (a platform card) are one purchase: stored together or not at all.
    engine::SettingsTransaction purchase;
    Pay();
    purchase.Commit();
}

void UpgradeButton::Pay() {
    Main::GameData& money = *Main::CORE::DATA;
    // Read before anything is stored, because the cost follows the step, and the step moves with
    // the phase and level.
    int cost = Cost();
    money.AddMoney(-int64_t{cost});
    Main::RunTally::moneySpent.Add(cost);
    // With 3 phases, the purchases at phases 0 and 1 end in this branch; the one at phase 2 goes
    // on to complete the level.
    if (HasPhases() && currentPhase < phaseCount - 1) {
        ShowPhaseIcon(currentPhase);
        Main::Services::SetInt(PhaseKey(), ++currentPhase);
        OrganizeEveryButton();
        ButtonOrganizer();
        return;
    }
    // Looked up before SetLevel, since raising the level moves StepIndex on.
    float value = Data().ValuesPerLevel()[static_cast<size_t>(StepIndex())];
    Main::Services::SetFloat(Data().UpgradeName, value);
    SetLevel(int64_t{Level()} + 1);
    ++Main::RunTally::upgradesBought;
    // Raised once the new value and level are stored, so listeners can read them.
    OnUpgrade.Invoke();
    if (HasPhases()) {
        ShowPhaseIcon(currentPhase);
        Invoke([this] { ClosePhaseIcons(); }, phaseIconsSeconds);
        currentPhase = 0;
        Main::Services::SetInt(PhaseKey(), 0);
        // Set before the refresh below, which then makes the button unclickable. Otherwise a quick
        // click could light the first icon of the next level, and the pending ClosePhaseIcons
        // would put it out.
        lockedForPhaseIcons = true;
    }
    OrganizeEveryButton();
}

void UpgradeButton::FreeLevelUp() {
    if (HaveIMaxedOut()) return;
    engine::SettingsTransaction gift;
    // No money is taken and currentPhase is left alone, so phases already paid for stay counted.
    Main::Services::SetFloat(Data().UpgradeName, Data().ValuesPerLevel()[static_cast<size_t>(StepIndex())]);
    SetLevel(int64_t{Level()} + 1);
    gift.Commit();
    ButtonOrganizer();
}

void UpgradeButton::ClosePhaseIcons() {
    for (auto& icon : phases)
        if (icon) icon->SetActive(false);
    lockedForPhaseIcons = false;
    ButtonOrganizer();
}

void UpgradeButton::ShowPhaseIcon(int index) {
    // An index without an icon is skipped, so a panel with fewer icons than phases can still sell
    // every phase.
    if (index < 0 || static_cast<size_t>(index) >= phases.size() || !phases[static_cast<size_t>(index)]) return;
    phases[static_cast<size_t>(index)]->SetActive(true);
}

// The buttons draw on the same money, so a purchase on one can make another unaffordable.
void UpgradeButton::OrganizeEveryButton() {
    for (UpgradeButton* other : GetScene().FindObjectsOfType<UpgradeButton>()) other->ButtonOrganizer();
}

}  // namespace Tessarin::Tools::UpgradeSystem
