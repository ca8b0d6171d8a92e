#include "game/autoplay/AutoPlay.h"

#include "engine/input/Input.h"
#include "engine/run/FrameInput.h"
#include "engine/run/StopSignal.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/WheelPlayer.h"
#include "game/core/CORE.h"
#include "game/core/GameReport.h"
#include "game/core/LevelManager.h"

namespace Tessarin {

namespace {
void RefuseWhatCannotBeWon() {
    const Main::LevelManager* levels = Main::CORE::LEVELMANAGER.Get();
    if (!levels) throw NothingToWin("there is no level (no LevelManager)");
    // A level that could not be loaded is shown, and a tap goes on to the next: that can be played.
    if (levels->LoadError().empty() && !levels->HasFinishZone())
        throw NothingToWin("the level has no finish zone, so it cannot be won");
}
}  // namespace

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
    for (bool first = true; runtime.Time().unscaledTime + 1e-6 < end && !engine::StopSignal::Requested();
         first = false) {
        if (!player.Feed(runtime)) break;
        if (auto* input = runtime.Get<engine::Input>()) frame.input = input->Pending();
        run(frame);
        // The level is chosen at the first frame; with none to win, playing on would only wait out the limit.
        if (first) RefuseWhatCannotBeWon();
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
