/*
 * Keeps the list of enabled virtual cameras, chooses the live one by priority, and moves a camera
 * after its targets. Placement reads and writes the transform itself, so each step continues from
 * where the last one left it.
 */
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::vector<VirtualCamera*>& LiveCameras() {
    static std::vector<VirtualCamera*> cams;
    return cams;
}
}  // namespace

const std::vector<VirtualCamera*>& VirtualCamera::All() { return LiveCameras(); }

void VirtualCamera::OnEnable() { LiveCameras().push_back(this); }
void VirtualCamera::OnDisable() { std::erase(LiveCameras(), this); }

VirtualCamera* VirtualCamera::Live() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    const Scene* scene = &rt->ActiveScene();
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : LiveCameras())
        if (&v->GetScene() == scene && (!best || v->priority >= best->priority)) best = v;
    return best;
}

bool VirtualCamera::IsLive() const { return Live() == this; }

void VirtualCamera::UpdatePlacement(float dt) {
    Transform& t = GetTransform();
    // Following comes first, so that the look direction is taken from the new position.
    if (Transform* target = follow.Get()) FollowStep(*target, dt);
    if (Transform* look = lookAt.Get()) t.LookAt(*look);
}

void VirtualCamera::FollowStep(const Transform& target, float dt) {
    Transform& t = GetTransform();
    const Transform* parent = t.Parent();
    Vector3 seen = parent ? parent->InverseTransformPoint(target.Position()) : target.Position();
    Vector3 here = t.LocalPosition();
    // The exponential makes the catch-up independent of frame rate: after `damping` seconds about
    // 95% of the gap to a still goal is closed, in however many steps.
    float k = damping > 0 && dt >= 0 ? 1.0f - std::exp(-dt * 3.0f / damping) : 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (followAxes[axis] == 0) continue;
        // A target at 4 with a share of 0.75 and an offset of 1 gives a goal of 4. With maxLag 2,
        // a damped step that only reached 1 is pulled up to 2.
        float goal = seen[axis] * followAxes[axis] + followOffset[axis];
        float next = here[axis] + (goal - here[axis]) * k;
        if (maxLag > 0) next = std::clamp(next, goal - maxLag, goal + maxLag);
        here[axis] = next;
    }
    t.SetLocalPosition(here);
}

}  // namespace engine
