#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis; height is the whole length, caps included.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;  // 0 x, 1 y, 2 z
    ENGINE_FIELDS_WITH_BASE(CapsuleCollider, Collider, radius, height, direction)

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    Vector4 ShapeKey() const override { return {radius, height, static_cast<float>(direction), 2}; }
};

}  // namespace engine
