#include "game/core/GameReport.h"

#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"

namespace Tessarin::Main {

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
    return j;
}

bool LevelWon() { return CORE::DATA && CORE::DATA->GameState() == GameStates::Win; }

}  // namespace Tessarin::Main
