#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace Tessarin::Tools::LevelEditor {

// A local placement as stored in a level layout.
struct TransformInfo {
    engine::Vector3 LocalPosition{0, 0, 0};
    engine::Quaternion LocalRotation{1, 0, 0, 0};  // stored as x, y, z, w
    engine::Vector3 LocalScale{1, 1, 1};

    ENGINE_FIELDS(TransformInfo, LocalPosition, LocalRotation, LocalScale)

    static TransformInfo From(const engine::Transform& t);
    void ApplyTo(engine::Transform& t) const;
};

}  // namespace Tessarin::Tools::LevelEditor
