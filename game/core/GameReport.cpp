#include "game/core/GameReport.h"

#include "engine/core/Runtime.h"
#include "game/cards/CardController.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"

namespace Tessarin::Main {

namespace {
// The card kind on each platform slot, front platform first.
nlohmann::json SlotCards() {
    nlohmann::json slots = nlohmann::json::array();
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    if (!rt) return slots;
    for (const CardController* slot : rt->ActiveScene().FindObjectsOfType<CardController>())
        slots.push_back(CardUpgradeTypeName(slot->myType));
    return slots;
}
}  // namespace

nlohmann::json GameReport() {
    nlohmann::json j = RunTally::ToJson();
    const GameData* data = CORE::DATA.Get();
    if (!data) {
        j["state"] = "NoGame";
        for (const char* key : {"level", "nextLevel", "money", "highScore"}) j[key] = nullptr;
        return j;
    }
    j["state"] = GameStateName(data->GameState());
    j["level"] = CORE::LEVELMANAGER ? nlohmann::json(CORE::LEVELMANAGER->currentLevel) : nlohmann::json(nullptr);
    j["nextLevel"] = data->LastLevel();
    j["money"] = data->Money();
    j["highScore"] = Services::GetFloat("HighScore", 0);
    j["slots"] = SlotCards();
    const auto& player = PlayerController::Instance;
    j["fireRate"] = player ? nlohmann::json(player->FireRate()) : nlohmann::json(nullptr);
    j["range"] = player ? nlohmann::json(player->Range()) : nlohmann::json(nullptr);
    return j;
}

bool LevelWon() { return CORE::DATA && CORE::DATA->GameState() == GameStates::Win; }

}  // namespace Tessarin::Main
