/*
 * World-space helpers that set or read transform positions directly; BoundsStart supplies the
 * point from which GetBounds grows its box, so that point shapes the result.
 */
#include "game/extensions/TransformPlus.h"

#include "engine/core/Scene.h"

namespace Tessarin::Extentions {

using namespace engine;

Vector3 TransformPlus::EditValues(const Vector3& vector, std::optional<float> x, std::optional<float> y,
                                  std::optional<float> z) {
    // A given 0 counts as present: x = 0 replaces the old x, while an absent x keeps it.
    return {x.value_or(vector.x), y.value_or(vector.y), z.value_or(vector.z)};
}

void TransformPlus::DestroyChildren(Transform& parent) {
    for (Transform* child : parent.Children()) parent.GetScene().Destroy(child->GetGameObject());
}

void TransformPlus::Move(Transform& transform, std::optional<float> x, std::optional<float> y, std::optional<float> z) {
    transform.SetPosition(EditValues(transform.Position(), x, y, z));
}

Vector3 TransformPlus::BoundsStart(const GameObject& parent) {
    const Transform& t = parent.GetTransform();
    return t.ChildCount() > 0 ? t.GetChild(0)->Position() : t.Position();
}

}  // namespace Tessarin::Extentions
