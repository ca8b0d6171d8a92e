#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionShape;

namespace engine {

class Rigidbody;
struct PhysicsProxy;

// Base of the 3D colliders. A collider without a rigid body in its object is
// static, or moved by its transform; with a body on the same object it is the
// body's shape. A trigger collider only reports overlaps, it pushes nothing.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vector3 center{0, 0, 0};  // in the object's local space
    ENGINE_FIELDS(Collider, isTrigger, center)

    // The body on this object or, failing that, on its nearest parent.
    Rigidbody* AttachedRigidbody() const;
    // World-space centre of the shape.
    Vector3 WorldCenter() const;

    // A shape for the given world scale of the object.
    virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
    // Changes whenever the size of the shape does, so the world can rebuild it.
    virtual Vector4 ShapeKey() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    PhysicsProxy* proxy = nullptr;
};

}  // namespace engine
