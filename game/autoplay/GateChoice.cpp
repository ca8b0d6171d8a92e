/*
 * Scores the gates ahead of the runner and picks one to steer through. AddGateOffer reduces a gate
 * to a plain GateOffer, and RunnerFiringNumbers takes a snapshot of the player's fire rate, range,
 * clamps and divisors. ChooseGate works on those values alone and asks GateGain for the gain of
 * each candidate. Nothing is kept between calls, so offers and numbers must be gathered again to
 * see a change.
 */
#include "game/autoplay/GateChoice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/gates/MultiplierGate.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

using Gameplay::Gate::PowerType;

namespace {
// Gates within this of the nearest one along the track stand in the same row.
constexpr float RowDepth = 1;
}  // namespace

float GateGain(const GateOffer& gate, const FiringNumbers& now) {
    if (gate.locked) return 0;
    if (gate.power == PowerType::FIRERATE) {
        // The fire rate is the wait between launches, so the number is subtracted and the gain is
        // old over new: from 1, a number of 20 with divisor 100 gives 0.8 and a gain of 0.25.
        float next = std::clamp(now.fireRate - gate.number / now.rateDivide, now.fireRateClamp.x, now.fireRateClamp.y);
        return next > 0 && now.fireRate > 0 ? now.fireRate / next - 1 : 0;
    }
    if (gate.power == PowerType::RANGE) {
        float next = std::clamp(now.range + gate.number / now.rangeDivide, now.rangeClamp.x, now.rangeClamp.y);
        return now.range > 0 ? next / now.range - 1 : 0;
    }
    return 0;
}

std::optional<GateOffer> ChooseGate(const std::vector<GateOffer>& gates, const engine::Vector3& runner,
                                    const FiringNumbers& now, float reach) {
    // A caller can shorten the reach but not stretch it past GateReach.
    reach = std::min(reach, GateReach);
    auto ahead = [&](const GateOffer& g) { return g.z > runner.z && g.z - runner.z < reach; };
    float nearestRow = std::numeric_limits<float>::infinity();
    for (const GateOffer& g : gates)
        if (ahead(g)) nearestRow = std::min(nearestRow, g.row);
    std::optional<GateOffer> best;
    float bestGain = 0;
    for (const GateOffer& g : gates) {
        if (!ahead(g) || g.row > nearestRow + RowDepth) continue;
        float gain = GateGain(g, now);
        // The first gate of the row is taken whatever its gain, so a row of only harmful gates
        // still yields the least harmful one.
        bool better = !best || gain > bestGain ||
                      (gain == bestGain && std::fabs(g.x - runner.x) < std::fabs(best->x - runner.x));
        if (!better) continue;
        best = g;
        bestGain = gain;
    }
    return best;
}

void AddGateOffer(const MultiplierGate& gate, std::vector<GateOffer>& out) {
    if (gate.IsSliding() || !gate.IsActiveAndEnabled()) return;
    // The offer's x and z follow the moving part, while its row comes from the gate's own
    // transform.
    const engine::Transform& part = gate.splineFollower ? gate.splineFollower->GetTransform() : gate.GetTransform();
    bool rate = gate.Data.Type == PowerType::FIRERATE;
    out.push_back({part.Position().x, part.Position().z, gate.Data.Type, rate ? gate.Data.FireRate : gate.Data.Range,
                   gate.Data.IsWoodenLocked, gate.GetTransform().Position().z});
}

std::vector<GateOffer> GatesInScene(engine::Scene& scene) {
    std::vector<GateOffer> out;
    for (const MultiplierGate* gate : scene.FindObjectsOfType<MultiplierGate>()) AddGateOffer(*gate, out);
    return out;
}

FiringNumbers RunnerFiringNumbers() {
    FiringNumbers n;
    const auto& player = PlayerController::Instance;
    // Without a player the struct's defaults stand.
    if (!player) return n;
    n.fireRate = player->FireRate();
    n.range = player->Range();
    n.fireRateClamp = player->fireRateClampValues;
    n.rangeClamp = player->fireRangeClampValues;
    if (Main::CORE::DATA) {
        n.rateDivide = Main::CORE::DATA->GateFireRateDivideValue;
        n.rangeDivide = Main::CORE::DATA->GateFireRangeDivideValue;
    }
    return n;
}

}  // namespace Tessarin
