/*
 * Builds gate offers from the list of live gates, keeping only those in the given scene.
 */
#include "game/autoplay/TrackLookout.h"

namespace Tessarin {

std::vector<GateOffer> TrackLookout::Gates(const engine::Scene& scene) {
    std::vector<GateOffer> out;
    for (const auto& gate : MultiplierGate::Live())
        if (gate && &gate->GetScene() == &scene) AddGateOffer(*gate, out);
    return out;
}

}  // namespace Tessarin
