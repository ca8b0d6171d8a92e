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

bool PlayLevelToItsEnd(engine::Runtime& runtime, double maxSeconds, const StepFrame& step) {
    auto run = [&](const engine::FrameInput& f) {
        if (step) step(f);
        else engine::StepWithInput(runtime, f);
    };
    AutoPlayer player;
    engine::FrameInput frame;
    long long frames = static_cast<long long>(maxSeconds * 60);
    for (long long i = 0; i < frames; ++i) {
        if (!player.Feed(runtime)) break;
        if (auto* input = runtime.Get<engine::Input>()) frame.input = input->Pending();
        run(frame);
    }
    // A few more frames so the win's effects and stored values settle.
    frame.input = engine::InputFrame{};
    for (int i = 0; i < 30; ++i) run(frame);
    ReportTheGame();
    return Main::CORE::DATA && Main::CORE::DATA->GameState() == Main::GameStates::Win;
}

void ReportTheGame() {
    engine::RunReport::SetGameFields([](nlohmann::json& j) {
        auto& data = Main::CORE::DATA;
        j["state"] = data ? GameStateName(static_cast<int>(data->GameState())) : "NoGame";
        j["level"] = Main::CORE::LEVELMANAGER ? Main::CORE::LEVELMANAGER->currentLevel : -1;
        j["nextLevel"] = Main::Services::GetInt("LastLevel", 0);
        j["money"] = data ? data->Money() : 0;
        j["highScore"] = Main::Services::GetFloat("HighScore", 0);
    });
}

}  // namespace Tessarin
