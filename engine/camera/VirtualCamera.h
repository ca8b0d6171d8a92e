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
//
// The follow works in the space of the camera's parent (the world when it has
// none), axis by axis: `followAxes` is the share of the target's coordinate the
// camera takes on each axis (1 all of it, 0.75 three quarters, 0 none: that
// coordinate stays where the parent carries it). A camera riding on a moving
// rig can so follow its runner sideways only, and only part of the way.
class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<Transform> follow;
    Vector3 followOffset{0, 0, 0};
    Vector3 followAxes{1, 1, 1};
    float damping = 0;  // seconds to close most of the gap; 0 snaps
    // However fast the target moves, the damped camera stays this close to its
    // goal on each axis, so a quick swipe cannot outrun the view. 0: no limit.
    float maxLag = 0;
    Ref<Transform> lookAt;
    float fieldOfView = 60;
    // Seconds the real camera takes to ease over to this one when it goes
    // live; below 0 the brain's own blendTime.
    float blendInTime = -1;
    ENGINE_FIELDS(VirtualCamera, priority, follow, followOffset, followAxes, damping, maxLag, lookAt, fieldOfView,
                  blendInTime)

    bool IsLive() const;
    // The live virtual camera of the current runtime's active scene, if any.
    static VirtualCamera* Live();

    // Moves this camera's transform after its target; the brain calls it every frame.
    void UpdatePlacement(float dt);

    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<VirtualCamera*>& All();

private:
    void FollowStep(const Transform& target, float dt);
};

}  // namespace engine
