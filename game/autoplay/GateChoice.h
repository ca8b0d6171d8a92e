#pragma once
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "game/gates/PowerType.h"

namespace Tessarin {

// One gate the runner could run through.
struct GateOffer {
    float x = 0, z = 0;  // where its moving part is now
    Gameplay::Gate::PowerType power = Gameplay::Gate::PowerType::FIRERATE;
    float number = 0;
    bool locked = false;
    float row = 0;  // where it was placed along the track: the gates of a pair share it while one travels
};

// What the runner fires with now, and how a gate's number turns into fire rate and range.
struct FiringNumbers {
    float fireRate = 1, range = 8;
    engine::Vector2 fireRateClamp{0, 1e9f}, rangeClamp{0, 1e9f};
    float rateDivide = 1, rangeDivide = 1;
};

// Gates further ahead than this are not chosen yet.
inline constexpr float GateReach = 25;

// How much better the runner fires after taking the gate, as a share: launches that come 1.5 times as often or
// throws 1.5 times as long are 0.5. A locked gate or one that gives nothing is 0, one that makes things worse below 0.
float GateGain(const GateOffer& gate, const FiringNumbers& now);
// The gate to steer through: of the gates less than `reach` ahead, those of the nearest row, and of them the one with
// the greatest gain (on a tie, the one nearer the runner's side). None when no gate is ahead within reach.
std::optional<GateOffer> ChooseGate(const std::vector<GateOffer>& gates, const engine::Vector3& runner,
                                    const FiringNumbers& now, float reach = GateReach);

namespace Gameplay::Gate {
class MultiplierGate;
}

// The open or locked gates standing in the scene (not those sinking), and the runner's numbers now.
std::vector<GateOffer> GatesInScene(engine::Scene& scene);
// The gate's offer added to `out` when it is open or locked and not sinking.
void AddGateOffer(const Gameplay::Gate::MultiplierGate& gate, std::vector<GateOffer>& out);
FiringNumbers RunnerFiringNumbers();

}  // namespace Tessarin
