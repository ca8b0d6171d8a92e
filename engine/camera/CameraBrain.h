#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class VirtualCamera;

// Puts the main camera where the live virtual camera is, after every
// LateUpdate. A change of live camera cuts, or blends over the new live
// camera's blendInTime (the brain's `blendTime` for a camera that names none).
class CameraBrain : public Subsystem {
public:
    float blendTime = 0;

    void AfterLateUpdate() override;
    void SceneUnloading(Scene&) override;
    bool IsBlending() const { return blendLeft > 0; }

private:
    Ref<VirtualCamera> live;
    std::vector<VirtualCamera*> cameras;  // this frame's, kept so a frame allocates nothing
    Vector3 fromPosition{0, 0, 0};
    Quaternion fromRotation{1, 0, 0, 0};
    float fromFov = 60;
    float blendLeft = 0;
    float blendLength = 0;
};

}  // namespace engine
