/*
 * Copies a transform's local position, rotation and scale into a storable record and back, so a
 * placement stays relative to the object's parent.
 */
#include "game/leveldata/TransformInfo.h"

#include "engine/core/Transform.h"

namespace Tessarin::Tools::LevelEditor {

TransformInfo TransformInfo::From(const engine::Transform& t) {
    return TransformInfo{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

void TransformInfo::ApplyTo(engine::Transform& t) const {
    t.SetLocalPositionAndRotation(LocalPosition, LocalRotation);
    t.SetLocalScale(LocalScale);
}

}  // namespace Tessarin::Tools::LevelEditor
