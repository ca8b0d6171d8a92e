#include "game/autoplay/TrackLookout.h"

namespace Tessarin {

std::vector<GateOffer> TrackLookout::Gates() {
    std::vector<GateOffer> out;
    for (const auto& gate : MultiplierGate::Live())
        if (gate) AddGateOffer(*gate, out);
    return out;
}

}  // namespace Tessarin
