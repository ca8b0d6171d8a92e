/*
 * Each frame, places the active scene's virtual cameras, picks the live one and copies its pose
 * and field of view to the main camera. A change of live camera records where the main camera
 * stands, and the following frames ease from there, so a change in mid-blend starts from the
 * blended pose without a jump.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace engine {

void CameraBrain::AfterLateUpdate() {
    Runtime* rt = Runtime::CurrentOrNull();
    float dt = rt ? rt->Time().deltaTime : 0;
    // Looping over a copy keeps the iteration valid even if the shared list changes meanwhile.
    cameras.assign(VirtualCamera::All().begin(), VirtualCamera::All().end());
    for (VirtualCamera* v : cameras)
        if (rt && &v->GetScene() == &rt->ActiveScene()) v->UpdatePlacement(dt);

    VirtualCamera* now = VirtualCamera::Live();
    Camera* cam = Camera::Main();
    if (!now || !cam) {
        live.Reset(now);
        return;
    }
    Transform& ct = cam->GetTransform();
    if (live.Get() != now) {
        // A first live camera is taken as it is; later changes blend from where the camera stands.
        bool first = !live.GetAnchor();
        live.Reset(now);
        fromPosition = ct.Position();
        fromRotation = ct.Rotation();
        fromFov = cam->fieldOfView;
        blendLength = now->blendInTime >= 0 ? now->blendInTime : blendTime;
        blendLeft = first ? 0 : blendLength;
    }
    const Transform& vt = now->GetTransform();
    Vector3 pos = vt.Position();
    Quaternion rot = vt.Rotation();
    float fov = now->fieldOfView;
    if (blendLeft > 0) {
        blendLeft = std::max(0.0f, blendLeft - dt);
        float t = blendLength > 0 ? 1.0f - blendLeft / blendLength : 1.0f;
        // Smoothstep: the blend starts and ends at zero speed. A quarter of the way in, t = 0.25
        // becomes 0.156.
        t = t * t * (3 - 2 * t);
        pos = fromPosition + (pos - fromPosition) * t;
        rot = Slerp(fromRotation, rot, t);
        fov = Lerp(fromFov, fov, t);
    }
    // When both components share one object it is already in place, and writing the blended pose
    // would shift the blend's own target.
    if (&cam->GetGameObject() != &now->GetGameObject()) ct.SetPositionAndRotation(pos, rot);
    cam->fieldOfView = fov;
}

void CameraBrain::SceneUnloading(Scene&) {
    live.Reset();
    blendLeft = 0;
}

}  // namespace engine
