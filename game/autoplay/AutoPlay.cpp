#include "game/autoplay/AutoPlay.h"

#include "engine/input/Input.h"
#include "engine/run/FrameInput.h"
#include "engine/run/StopSignal.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/WheelPlayer.h"
#include "game/core/GameReport.h"

namespace Tessarin {

bool PlayLevelToItsEnd(engine::Runtime& runtime, double maxSeconds, const StepFrame& step, bool shops,
                       const AutoplayProfile& profile) {
    auto run = [&](const engine::FrameInput& f) {
        if (step) step(f);
        else engine::StepWithInput(runtime, f);
    };
    AutoPlayer player(shops, profile);
    engine::FrameInput frame;
    // Counted on the game clock, so a long limit cannot overflow a frame count.
    const double end = runtime.Time().unscaledTime + maxSeconds;
    while (runtime.Time().unscaledTime + 1e-6 < end && !engine::StopSignal::Requested()) {
        if (!player.Feed(runtime)) break;
        if (auto* input = runtime.Get<engine::Input>()) frame.input = input->Pending();
        run(frame);
    }
    // A few more frames so the win's effects and stored values settle.
    frame.input = engine::InputFrame{};
    for (int i = 0; i < 30 && !engine::StopSignal::Requested(); ++i) run(frame);
    return Main::LevelWon();
}

bool ClaimTheWheel(engine::Runtime& runtime, double maxSeconds, const StepFrame& step,
                   const AutoplayProfile& profile) {
    auto* input = runtime.Get<engine::Input>();
    if (!input) return false;
    WheelPlayer player(profile);
    engine::FrameInput frame;
    const double end = runtime.Time().unscaledTime + maxSeconds;
    while (runtime.Time().unscaledTime + 1e-6 < end && !engine::StopSignal::Requested()) {
        if (!player.Feed(runtime, *input)) break;
        frame.input = input->Pending();
        if (step) step(frame);
        else engine::StepWithInput(runtime, frame);
    }
    return player.Claimed();
}

}  // namespace Tessarin
