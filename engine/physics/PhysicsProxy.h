#pragma once
// The world's record of one Bullet object; internal to engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

enum class ProxyKind : uint8_t { Static, Kinematic, Dynamic };

struct PhysicsProxy {
    Collider* collider = nullptr;  // null for a body with no collider (it then meets nothing)
    uint64_t colliderId = 0;       // its instance id, read for every touching pair each step
    // Its place in every order the world and Bullet keep (Bullet's own number for it too):
    // the collider's instance id, or the body's for a body with no collider.
    uint64_t key = 0;
    Rigidbody* body = nullptr;     // set when this object is that body
    Ref<Rigidbody> attached;       // the body this collider moves with, on its object or a parent
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // a btRigidBody when `body` is set
    ProxyKind kind = ProxyKind::Static;
    bool trigger = false;
    int layer = 0;
    int awakeSteps = 0;  // static and kinematic objects sleep once they have been still this many steps
    uint64_t version = 0;
    Vector3 scale{1, 1, 1};
    Vector4 shapeKey{0, 0, 0, 0};
    Vector3 center{0, 0, 0};
    Vector3 offset{0, 0, 0};  // centre of the shape in the object's frame, scaled
    size_t index = 0;
    // Places in the world's lists (see PhysicsWorld::Impl), Unlisted when not in one.
    static constexpr size_t Unlisted = ~size_t(0);
    uint32_t watchSlot = 0;
    size_t movingPlace = Unlisted;
    size_t awakePlace = Unlisted;
    size_t pendingPlace = Unlisted;  // made, not yet in Bullet's world
    // A kinematic body with no collider meets nothing: it is kept out of Bullet's world
    // (its velocity worked out as Bullet would) unless a joint ties it.
    size_t heldOutPlace = Unlisted;
    bool movedWhilePending = false;
    // Whether a component of this collider's object, or of its body's object, hears
    // a trigger or collision stay, as of GameObject::ComponentChanges() == hearsChecked.
    uint64_t hearsChecked = ~uint64_t(0);
    bool hearsTriggerStay = false;
    bool hearsCollisionStay = false;

    btRigidBody* Body() const { return body ? static_cast<btRigidBody*>(object.get()) : nullptr; }
};

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

inline PhysicsProxy* ProxyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsProxy*>(o->getUserPointer()) : nullptr;
}

}  // namespace engine
