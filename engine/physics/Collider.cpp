/*
 * Ties colliders to their object's physics world and builds their Bullet shapes. Enabling has the
 * world rebuild the object, while disabling and destroying report the collider itself; without a
 * world these calls do nothing. The MakeShape methods work on absolute sizes, so a mirrored object
 * with negative scale still gets positive extents.
 */
#include "engine/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

Vector3 Collider::WorldCenter() const { return GetTransform().TransformPoint(center); }

void Collider::OnEnable() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->Rebuild(GetGameObject());
}

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->ColliderRemoved(*this);
}

void Collider::OnDestroy() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->ColliderDestroyed(*this);
}

namespace {
Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    Vector3 half = Abs(size * scale) * 0.5f;
    // A flat box, such as one with size 0 on an axis, keeps a tiny thickness.
    half = glm::max(half, Vector3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
    // The margin sits inside the box; thin boxes need a thinner one.
    float smallest = std::min({half.x, half.y, half.z});
    // A half extent of 0.5 keeps the margin at 0.04, while 0.01 lowers it to 0.0025.
    shape->setMargin(std::min(0.04f, smallest * 0.25f));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    Vector3 s = Abs(scale);
    // A sphere has a single radius, so under uneven scale the largest axis decides.
    float r = std::max(std::fabs(radius) * std::max({s.x, s.y, s.z}), 1e-4f);
    return std::make_unique<btSphereShape>(r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    Vector3 s = Abs(scale);
    int axis = std::clamp(direction, 0, 2);
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::max(std::fabs(radius) * across, 1e-4f);
    float h = std::fabs(height) * s[axis];
    // Bullet's capsule height leaves out the caps: height 2 with radius 0.5 gives 1. A height
    // below the diameter gives 0, which is a sphere.
    float cylinder = std::max(h - 2 * r, 0.0f);
    if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
    if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
    return std::make_unique<btCapsuleShape>(r, cylinder);
}

}  // namespace engine
