#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collision.h"

namespace engine {

class Collider;
class Collider2D;
class Joint;
class Rigidbody;
class GameObject;

// The 3D physics of a runtime, on Bullet: colliders and bodies of the active
// scene, stepped once per fixed step, with trigger and collision events and
// the queries of Physics::.
//
// What a step computes hangs on the objects and their keys (a collider's instance
// id, or a body's with no collider), never on the order they joined Bullet or
// on Bullet's trees and pair cache: pairs, manifolds and solver rows all go by key.
//
// Trigger and collision events come after each step, in a fixed order: exits
// of colliders switched off since the last step, then enter / stay / exit of
// the pairs found by the step. They go to every active and enabled component
// of both objects (and of the object of an attached body in a parent); a stay
// only where some component of those objects hears stays. A collider that is
// destroyed sends its exits at once, while it still exists.
//
// Joints tie their bodies at the start of a step, once both bodies are in the
// world and one of them is dynamic; a body leaving the world (rebuilt,
// disabled, destroyed) unties its joints first, and they tie again at the
// next step in the rest pose they took the first time.
class PhysicsWorld : public Subsystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The world of the runtime the object lives in, if it has one.
    static PhysicsWorld* Of(const GameObject& go);
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;
    void SceneUnloading(Scene& scene) override;
    // A dormant subtree's colliders and bodies leave the world (their pairs end
    // with exits at the next step); woken, they join it again at the next step.
    void DormancyChanged(GameObject& root) override;

    Vector3 Gravity() const { return gravity; }
    void SetGravity(const Vector3& g);

    // The layer collision matrix: pairs on layers that ignore each other never
    // meet (no contacts, no trigger events).
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool LayersCollide(int a, int b) const { return (matrix[a & 31] >> (b & 31)) & 1u; }

    // Pushes transforms changed since the last step into the world; queries do it by themselves.
    void SyncTransforms();

    // Of hits at the same distance, the collider made first.
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                                      uint32_t layerMask, bool hitTriggers);
    // In the order the colliders were made.
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask, bool hitTriggers);
    // The objects of those colliders, each once however many of its colliders overlap, in the order of
    // their first collider.
    std::vector<GameObject*> OverlapSphereObjects(const Vector3& centre, float radius, uint32_t layerMask,
                                                  bool hitTriggers);

    // For diagnostics: the world's objects (a collider, or a body), those of them in
    // Bullet's world (kinematic bodies with no collider and objects made since the
    // last step are not), touching pairs after the last step, contact manifolds.
    size_t ProxyCount() const;
    size_t BulletObjectCount() const;
    size_t PairCount() const;
    size_t ManifoldCount() const;

    // Rebuilds Bullet's bounding-box trees balanced (a tree grown one object at a
    // time along a level is a deep chain). Nothing a step computes changes with it.
    void RebalanceBroadphase();

    // Called by the components.
    void Rebuild(GameObject& go);
    // Rebuild for every object of the subtree with a collider or a body.
    void RebuildTree(GameObject& root);
    void ColliderRemoved(Collider& c);
    void ColliderDestroyed(Collider& c);
    void Add2D(Collider2D& c);
    void Remove2D(Collider2D& c);
    void Collider2DDestroyed(Collider2D& c);
    void JointAdded(Joint& j);
    void JointRemoved(Joint& j);
    bool JointConnected(const Joint& j) const;

private:
    friend class Rigidbody;
    struct Impl;
    std::unique_ptr<Impl> impl;
    Vector3 gravity{0, -9.81f, 0};
    uint32_t matrix[Layers::Count];
};

// Static queries over the current runtime's physics world.
namespace Physics {
// Every layer except "Ignore Raycast".
constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
constexpr float Infinity = 1e30f;

// The first collider the ray hits within maxDistance (triggers included unless asked otherwise).
std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                                  uint32_t layerMask = DefaultRaycastLayers, bool hitTriggers = true);
// Every enabled collider overlapping the sphere.
std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius, uint32_t layerMask = Layers::Everything,
                                     bool hitTriggers = true);
// Every object with an enabled collider overlapping the sphere, each once.
std::vector<GameObject*> OverlapSphereObjects(const Vector3& centre, float radius,
                                              uint32_t layerMask = Layers::Everything, bool hitTriggers = true);
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
Vector3 Gravity();
void SetGravity(const Vector3& g);
void SyncTransforms();
}  // namespace Physics

}  // namespace engine
