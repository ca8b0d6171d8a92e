#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "game/autoplay/GateChoice.h"
#include "game/autoplay/TrackLookout.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/targets/TargetHolder.h"

namespace Tessarin {

using engine::Vector3;

namespace {
constexpr float LookAhead = 30;
constexpr float ObstacleReach = 8;
constexpr float ObstacleHalfWidth = 1.3f;
constexpr float TrackHalfWidth = 2.8f;
}  // namespace

float AutoPlayer::DesiredX(const engine::Scene& scene, const Vector3& player) {
    float wanted = 0;
    float nearest = std::numeric_limits<float>::infinity();
    if (TargetHolder::Instance)
        for (const auto& c : TargetHolder::Instance->containers) {
            if (!c) continue;
            float dz = c->Position().z - player.z;
            if (dz > 0 && dz < LookAhead && dz < nearest) {
                nearest = dz;
                wanted = c->Position().x;
            }
        }
    // Once no crate stands before it, run through the better gate in reach.
    if (auto gate = ChooseGate(TrackLookout::Gates(scene), player, RunnerFiringNumbers(), nearest)) wanted = gate->x;
    // Step aside from an obstacle in the lane, to whichever side is closer to the wanted line.
    TrackLookout::ForEachObstacle(scene, [&](const engine::GameObject& go) {
        Vector3 p = go.GetTransform().Position();
        float dz = p.z - player.z;
        if (dz < 0 || dz > ObstacleReach || std::fabs(p.x - wanted) > ObstacleHalfWidth) return;
        wanted = wanted >= p.x ? p.x + ObstacleHalfWidth + 0.2f : p.x - ObstacleHalfWidth - 0.2f;
    });
    if (wanted > TrackHalfWidth) wanted = TrackHalfWidth;
    if (wanted < -TrackHalfWidth) wanted = -TrackHalfWidth;
    return wanted;
}

bool AutoPlayer::Feed(engine::Runtime& runtime) {
    auto* input = runtime.Get<engine::Input>();
    if (!input) return phase != Phase::Done;
    if (phase == Phase::Done) return wheel.Feed(runtime, *input);
    auto& data = Main::CORE::DATA;
    // Over the road ahead, clear of the upgrade panel at the bottom: the tap starts the level.
    engine::Vector2 centre{engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.55f};
    switch (phase) {
        case Phase::Waiting:
            // Give the scene a few frames to build its level, then tap.
            if (!data || ++framesWaited < 5) return true;
            // A level that could not be loaded has nothing to play: the run ends unwon.
            if (Main::CORE::LEVELMANAGER && !Main::CORE::LEVELMANAGER->LoadError().empty()) {
                phase = Phase::Done;
                return false;
            }
            if (shops && shop.Feed(runtime, *input)) return true;
            input->PointerMoved(centre);
            input->ButtonChanged(0, true);
            input->TouchChanged(0, centre, true);
            phase = Phase::Tapped;
            return true;
        case Phase::Tapped:
            input->ButtonChanged(0, false);
            input->TouchChanged(0, centre, false);
            finger = centre;
            phase = Phase::Playing;
            return true;
        case Phase::Playing: break;
        case Phase::Done: return false;
    }
    if (!data) return true;
    auto state = data->GameState();
    if (state == Main::GameStates::Win || state == Main::GameStates::Fail) {
        if (fingerDown) input->TouchChanged(0, finger, false);
        phase = Phase::Done;
        return false;
    }
    if (!PlayerController::Instance) return true;
    if (cards.Feed(runtime, *input)) {
        // The steering thumb comes off the glass while the cards are arranged.
        if (fingerDown) input->TouchChanged(0, finger, false);
        fingerDown = false;
        return true;
    }
    Vector3 p = PlayerController::Instance->GetTransform().Position();
    float gap = aim.Aim(runtime.Time().time, DesiredX(runtime.ActiveScene(), p)) - p.x;
    // A held finger dragged a little each frame, like a thumb sliding on the glass;
    // the same share of the screen on any screen.
    float screen = static_cast<float>(engine::Screen::Width()) / 720.0f;
    float most = 12.0f * screen;
    float step = std::fabs(gap) < 0.05f ? 0 : std::clamp(gap * pixelsPerUnit * 0.2f * screen, -most, most);
    finger.x = std::clamp(finger.x + step, 0.0f, static_cast<float>(engine::Screen::Width()));
    input->TouchChanged(0, finger, true);
    input->PointerMoved(finger);
    fingerDown = true;
    return true;
}

}  // namespace Tessarin
