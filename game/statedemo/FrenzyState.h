#pragma once
#include "game/statedemo/CubeState.h"

namespace Tessarin {

// Everything at once and faster: the cube tumbles about two axes, pulses, darts
// from side to side and shakes, flashing between its frenzy colour and white.
class FrenzyState : public CubeState {
public:
    using CubeState::CubeState;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Tessarin
