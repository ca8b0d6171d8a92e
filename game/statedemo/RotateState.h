#pragma once
#include "game/statedemo/CubeState.h"

namespace Tessarin {

// Turns the cube about the vertical at the machine's degreesPerSecond, in its rotate colour.
class RotateState : public CubeState {
public:
    using CubeState::CubeState;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Tessarin
