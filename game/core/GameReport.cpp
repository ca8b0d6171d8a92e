/*
 * Builds the game's part of a run report as one JSON object. The figures of RunTally come first,
 * then the game state, the stored progress, the cards and upgrades found in the active scene, and
 * the player's and bombs' current values. Managers and the runtime may be absent, so each is
 * checked before use and its fields turn out null or empty. LevelWon looks at the live game state
 * alone.
 */
#include "game/core/GameReport.h"

#include <cmath>
#include <limits>

#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "game/bombs/BombStackController.h"
#include "game/cards/CardController.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/meta/UpgradeButton.h"
#include "game/leveldata/LevelData.h"
#include "game/player/PlayerController.h"

namespace Tessarin::Main {

namespace {
// The card kind on each platform slot, front platform first.
nlohmann::json SlotCards() {
    nlohmann::json slots = nlohmann::json::array();
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    // Without a runtime the report still carries an empty array here, not null, so a reader can
    // loop over it either way.
    if (!rt) return slots;
    for (const CardController* slot : rt->ActiveScene().FindObjectsOfType<CardController>())
        slots.push_back(CardUpgradeTypeName(slot->myType));
    return slots;
}

// Each upgrade of the panel by name: the stored level and effect value (null until bought).
nlohmann::json StoredUpgrades() {
    nlohmann::json upgrades = nlohmann::json::object();
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    if (!rt) return upgrades;
    for (const auto* button : rt->ActiveScene().FindObjectsOfType<Tools::UpgradeSystem::UpgradeButton>(true)) {
        if (!button->UpgradeData) continue;
        const std::string& name = button->UpgradeData->UpgradeName;
        // NaN stands for "nothing stored", since an ordinary fallback such as 0 could also be a
        // real effect value. The value is stored under the upgrade's bare name, its level under
        // the name plus "_Level".
        float value = Services::GetFloat(name, std::numeric_limits<float>::quiet_NaN());
        upgrades[name] = {{"level", Services::GetInt(name + "_Level", 0)},
                          {"value", std::isnan(value) ? nlohmann::json(nullptr) : engine::detail::FloatJson(value)}};
    }
    return upgrades;
}

std::string LevelName() {
    const LevelManager* levels = CORE::LEVELMANAGER.Get();
    return levels ? levels->LevelName() : "";
}
}  // namespace

nlohmann::json GameReport() {
    nlohmann::json j = RunTally::ToJson();
    j["spinMultiplier"] = RunTally::spinMultiplier ? nlohmann::json(*RunTally::spinMultiplier) : nlohmann::json(nullptr);
    j["finishDistance"] = RunTally::finishDistance ? nlohmann::json(*RunTally::finishDistance) : nlohmann::json(nullptr);
    const GameData* data = CORE::DATA.Get();
    // The report ends early here: reading on would dereference a null GameData. The tallies and
    // the two optional figures above are already in it.
    if (!data) {
        j["state"] = "NoGame";
        for (const char* key : {"level", "nextLevel", "money", "highScore"}) j[key] = nullptr;
        return j;
    }
    j["state"] = GameStateName(data->GameState());
    // The level was fixed when it was loaded, while nextLevel is read from the store now: after
    // winning level 4, loaded from the counter, they are 4 and 5.
    j["level"] = CORE::LEVELMANAGER ? nlohmann::json(CORE::LEVELMANAGER->currentLevel) : nlohmann::json(nullptr);
    j["nextLevel"] = data->LastLevel();
    // What is stored: once the wheel is claimed it holds the bonus the next level starts with.
    j["money"] = Services::GetIntInRange("Money", 0, 0, GameData::MaxMoney);
    j["highScore"] = Services::GetFloat("HighScore", 0);
    j["slots"] = SlotCards();
    j["upgrades"] = StoredUpgrades();
    j["levelName"] = LevelName();
    // The model level the bombs reached in this level (a full progress bar raises it).
    const auto& stack = BombStackController::Instance;
    j["bombLevel"] = stack ? nlohmann::json(stack->currentBombLevel) : nlohmann::json(nullptr);
    const auto& player = PlayerController::Instance;
    j["fireRate"] = player ? nlohmann::json(player->FireRate()) : nlohmann::json(nullptr);
    j["range"] = player ? nlohmann::json(player->Range()) : nlohmann::json(nullptr);
    return j;
}

// The null test comes first, so a scene without GameData answers false.
bool LevelWon() { return CORE::DATA && CORE::DATA->GameState() == GameStates::Win; }

}  // namespace Tessarin::Main
