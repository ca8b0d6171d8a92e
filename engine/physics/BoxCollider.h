/*
 * A box in its object's space, with `size` as full edge lengths before scaling.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size{1, 1, 1};
    ENGINE_FIELDS_WITH_BASE(BoxCollider, Collider, size)

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    // The trailing 0 differs from the capsule's 2.
    Vector4 ShapeKey() const override { return {size, 0}; }
};

}  // namespace engine
