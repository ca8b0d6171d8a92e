#pragma once
#include "engine/core/Runtime.h"

namespace engine {

// Advances animators and particle systems of the active scene every frame,
// after Update and the routines, so what the game set this frame shows at once.
class RenderSimulation : public Subsystem {
public:
    void AfterUpdate(float dt) override;
};

}  // namespace engine
