#include "engine/render/RenderSimulation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"

namespace engine {

void RenderSimulation::AfterUpdate(float dt) {
    Scene& scene = Runtime::Current().ActiveScene();
    animators.assign(LiveList<Animator>::Items().begin(), LiveList<Animator>::Items().end());
    for (Animator* a : animators) {
        if (&a->GetScene() != &scene || a->GetGameObject().DormantInHierarchy()) continue;
        Scene::Guard(*a, "Animator", [&] { a->Evaluate(dt); });
    }
    // Only systems with something to do; one that runs out of it leaves the list as it steps.
    systems.assign(ParticleSystem::Busy().begin(), ParticleSystem::Busy().end());
    for (ParticleSystem* p : systems)
        if (&p->GetScene() == &scene && !p->GetGameObject().DormantInHierarchy()) p->Simulate(dt);
}

}  // namespace engine
