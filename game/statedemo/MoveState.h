#pragma once
#include "game/statedemo/CubeState.h"

namespace Tessarin {

// Slides the cube from side to side by moveDistance every movePeriod, in its move colour.
class MoveState : public CubeState {
public:
    using CubeState::CubeState;

    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Tessarin
