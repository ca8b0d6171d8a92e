/*
 * Gives a collider a sphere shape of settable radius, with a shape key that changes when the
 * radius does.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    ENGINE_FIELDS_WITH_BASE(SphereCollider, Collider, radius)

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    Vector4 ShapeKey() const override { return {radius, 0, 0, 1}; }
};

}  // namespace engine
