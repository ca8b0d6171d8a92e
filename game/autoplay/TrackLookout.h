#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/autoplay/GateChoice.h"
#include "game/gates/MultiplierGate.h"
#include "game/targets/ObstacleController.h"

namespace Tessarin {

// What the built-in player looks out for on the track, without a walk over the
// whole scene every frame: the obstacles (the objects tagged "Obstacle" under the
// live obstacle controllers) and the live gates, each in the order they came to
// life: for a level, the order its entries are made as the runner nears them (layout
// order among those made together), the order a walk over the scene meets them.
// Only those of the given scene count, as a walk over it would find.
class TrackLookout {
public:
    // Obstacles standing now (active in the hierarchy).
    template <class F>
    static void ForEachObstacle(const engine::Scene& scene, F&& visit) {
        for (const auto& controller : ObstacleController::Live()) {
            if (!controller || &controller->GetScene() != &scene) continue;
            controller->GetGameObject().Walk(
                [&](const engine::GameObject& go) {
                    if (go.CompareTag("Obstacle")) visit(go);
                    return true;
                },
                false);
        }
    }
    // The open or locked gates standing now (not those sinking), as GatesInScene finds them.
    static std::vector<GateOffer> Gates(const engine::Scene& scene);
};

}  // namespace Tessarin
