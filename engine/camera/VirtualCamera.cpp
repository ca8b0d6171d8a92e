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
    if (Transform* target = follow.Get()) {
        Vector3 goal = target->Position() + followOffset;
        float k = damping > 0 && dt >= 0 ? 1.0f - std::exp(-dt * 3.0f / damping) : 1.0f;
        t.SetPosition(t.Position() + (goal - t.Position()) * k);
    }
    if (Transform* look = lookAt.Get()) t.LookAt(*look);
}

}  // namespace engine
