#include "engine/render/RenderSimulation.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"

namespace engine {

void RenderSimulation::AfterUpdate(float dt) {
    Scene& scene = Runtime::Current().ActiveScene();
    auto animators = LiveList<Animator>::Items();
    for (Animator* a : animators) {
        if (&a->GetScene() != &scene || a->GetGameObject().DormantInHierarchy()) continue;
        Scene::Guard(*a, "Animator", [&] { a->Evaluate(dt); });
    }
    auto systems = LiveList<ParticleSystem>::Items();
    for (ParticleSystem* p : systems)
        if (&p->GetScene() == &scene && !p->GetGameObject().DormantInHierarchy()) p->Simulate(dt);
}

}  // namespace engine
