#pragma once
#include "game/statedemo/CubeState.h"

namespace Tessarin {

// Pulses the cube's size in and out by pulseAmount every pulsePeriod, in its scale colour.
class ScaleState : public CubeState {
public:
    using CubeState::CubeState;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Tessarin
