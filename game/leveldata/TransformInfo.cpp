/*
 * Copies a local placement out of a transform and back into one, and tells whether a stored
 * placement stays within the size limits.
 */
#include "game/leveldata/TransformInfo.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Transform.h"

namespace Tessarin::Tools::LevelEditor {

TransformInfo TransformInfo::From(const engine::Transform& t) {
    return TransformInfo{t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}

std::string TransformInfo::Problem() const {
    auto outside = [](const char* field, const engine::Vector3& v, float most) -> std::string {
        const float parts[] = {v.x, v.y, v.z};
        // The comparison is negated so that NaN, which fails any ordering test, counts as outside
        // too.
        for (int i = 0; i < 3; ++i)
            if (!(std::fabs(parts[i]) <= most))
                return fmt::format("{}.{} {} is outside -{} to {}", field, "xyz"[i], parts[i], most, most);
        return "";
    };
    // Position is checked first, and only the first fault found is told.
    if (std::string p = outside("LocalPosition", LocalPosition, MostOffset); !p.empty()) return p;
    return outside("LocalScale", LocalScale, MostScale);
}

void TransformInfo::ApplyTo(engine::Transform& t) const {
    t.SetLocalPositionAndRotation(LocalPosition, LocalRotation);
    t.SetLocalScale(LocalScale);
}

}  // namespace Tessarin::Tools::LevelEditor
