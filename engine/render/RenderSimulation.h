#pragma once
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class Animator;
class ParticleSystem;

// Advances animators and particle systems of the active scene every frame,
// after Update and the routines, so what the game set this frame shows at once.
class RenderSimulation : public Subsystem {
public:
    void AfterUpdate(float dt) override;

private:
    // The lists walked this frame, kept so a frame allocates nothing.
    std::vector<Animator*> animators;
    std::vector<ParticleSystem*> systems;
};

}  // namespace engine
