#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A camera placement the real camera takes over while this one is live: the
// enabled virtual camera of the active scene with the highest priority (the
// one enabled last among equals). With a follow target it keeps its position
// at target + followOffset, catching up with the given damping; its rotation
// is its own unless it has something to look at.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Vector3 followOffset{0, 0, 0};
    float damping = 0;  // seconds to close most of the gap; 0 snaps
    Ref<Transform> lookAt;
    float fieldOfView = 60;
    ENGINE_FIELDS(VirtualCamera, priority, follow, followOffset, damping, lookAt, fieldOfView)

    bool IsLive() const;
    // The live virtual camera of the current runtime's active scene, if any.
    static VirtualCamera* Live();

    // Moves this camera's transform after its target; the brain calls it every frame.
    void UpdatePlacement(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<VirtualCamera*>& All();
};

}  // namespace engine
