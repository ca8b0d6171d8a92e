#include "engine/input/Input.h"
#include "game/autoplay/AutoPlay.h"

#include "engine/run/FrameInput.h"
#include "engine/run/RunReport.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"

namespace Tessarin {

bool PlayLevelToItsEnd(engine::Runtime& runtime, double maxSeconds) {
    AutoPlayer player;
    engine::FrameInput frame;
    int level = -1;
    long long frames = static_cast<long long>(maxSeconds * 60);
    for (long long i = 0; i < frames; ++i) {
        bool playing = player.Feed(runtime);
        if (Main::CORE::LEVELMANAGER && level < 0 && i > 0) level = Main::CORE::LEVELMANAGER->currentLevel;
        if (!playing) break;
        if (auto* input = runtime.Get<engine::Input>()) frame.input = input->Pending();
        engine::StepWithInput(runtime, frame);
    }
    // A few more frames so the win's effects and stored values settle.
    frame.input = engine::InputFrame{};
    for (int i = 0; i < 30; ++i) engine::StepWithInput(runtime, frame);
    bool won = Main::CORE::DATA && Main::CORE::DATA->GameState() == Main::GameStates::Win;
    engine::RunReport::SetGameFields([level](nlohmann::json& j) {
        auto& data = Main::CORE::DATA;
        j["state"] = data ? GameStateName(static_cast<int>(data->GameState())) : "NoGame";
        j["level"] = level;
        j["nextLevel"] = Main::Services::GetInt("LastLevel", 0);
        j["money"] = data ? data->Money() : 0;
        j["highScore"] = Main::Services::GetFloat("HighScore", 0);
    });
    return won;
}

}  // namespace Tessarin
