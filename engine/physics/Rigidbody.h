#pragma once
#include "engine/core/EnumRange.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct PhysicsProxy;

enum class ForceMode {
    Force,           // continuous: mass × acceleration, acts over one physics step
    Acceleration,    // continuous, ignoring mass
    Impulse,         // instant change of momentum
    VelocityChange,  // instant change of velocity, ignoring mass
};
ENGINE_ENUM_RANGE(ForceMode, Force, VelocityChange)

// Makes its object move under physics. A kinematic body is moved by its
// transform only and pushes dynamic bodies; a dynamic body writes its pose back
// to the transform after every physics step. Its shape is the first enabled
// collider on the same object (solid ones first).
//
// A kinematic body that has stood still for a step sleeps (costing the physics
// nothing) until its transform moves; it still meets what is awake, and what
// rests on it may fall asleep as on the ground.
//
// A dynamic body that has moved slower than `sleepVelocity` and turned slower
// than `sleepAngularVelocity` for `sleepDelay` seconds falls asleep, together
// with every body it touches or is tied to once they are all as still, until
// something wakes it. Bodies sharing a `collisionGroup` other than 0 pass
// through each other; the group is read when two bodies first come near.
class Rigidbody final : public Component {
public:
    static constexpr float MaxSleepDelay = 2;  // the physics world's own wait before a still body sleeps

    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    float sleepVelocity = 0.8f;         // units per second
    float sleepAngularVelocity = 1.0f;  // radians per second
    float sleepDelay = MaxSleepDelay;   // seconds
    int collisionGroup = 0;
    // Rounds of the physics solver a step for the contacts and joints of the
    // bodies this one touches or is tied to (the most any of them asks for);
    // fewer are cheaper and let contacts and joints give a little more. 0: the
    // world's ten.
    int solverIterations = 0;
    ENGINE_FIELDS(Rigidbody, mass, drag, angularDrag, useGravity, isKinematic, freezeRotation, sleepVelocity,
                  sleepAngularVelocity, sleepDelay, collisionGroup, solverIterations)
    void CheckFields(FieldCheck& check);

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const Vector3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsProxy* proxy = nullptr;
    // Kept while the body is out of the world, and across rebuilds.
    Vector3 velocity{0, 0, 0};
    Vector3 angularVelocity{0, 0, 0};
};

}  // namespace engine
