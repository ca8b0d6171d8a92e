#include "game/extensions/TransformPlus.h"

namespace Tessarin::Extentions {

using namespace engine;

Vector3 TransformPlus::EditValues(const Vector3& vector, std::optional<float> x, std::optional<float> y,
                                  std::optional<float> z) {
    return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}

Vector3 TransformPlus::BoundsStart(const GameObject& parent) {
    const Transform& t = parent.GetTransform();
    return t.ChildCount() > 0 ? t.GetChild(0)->Position() : t.Position();
}

}  // namespace Tessarin::Extentions
