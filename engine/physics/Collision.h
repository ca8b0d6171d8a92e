#pragma once
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

// One point where two solid colliders touch; the normal points from the other
// collider towards the receiver.
struct ContactPoint {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};
    float separation = 0;  // negative when penetrating
};

// What a component receives with OnCollisionEnter/Stay/Exit: the other side of
// the contact. Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
    GameObject* gameObject = nullptr;
    Vector3 relativeVelocity{0, 0, 0};  // other's velocity minus the receiver's
    int contactCount = 0;
    std::array<ContactPoint, 4> contacts{};
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

}  // namespace engine
