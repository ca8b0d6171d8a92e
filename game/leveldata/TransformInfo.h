#pragma once
#include <string>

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

    // No level reaches further from its start than this, in units along any axis:
    // past it float steps grow coarse enough to stall or fling the runner.
    static constexpr float MostOffset = 100000;
    // Scales past this make a collider no physics step can handle.
    static constexpr float MostScale = 1000;

    static TransformInfo From(const engine::Transform& t);
    // "" for a placement the game can play, else what is wrong with it
    // ("LocalPosition.x 3e+38 is outside -100000 to 100000").
    std::string Problem() const;
    void ApplyTo(engine::Transform& t) const;
};

}  // namespace Tessarin::Tools::LevelEditor
