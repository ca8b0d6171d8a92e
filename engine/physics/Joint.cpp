/*
 * Reports a joint's enabling and disabling to its object's PhysicsWorld, which keeps the
 * constraint; without a world, neither does anything.
 */
#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Joint::CheckFields(FieldCheck& check) { check.Within("solverIterations", solverIterations, 0, 100, 0); }

// Asks the world each time; without one the answer is false.
bool Joint::IsConnected() const {
    PhysicsWorld* w = PhysicsWorld::Of(GetGameObject());
    return w && w->JointConnected(*this);
}

void Joint::OnEnable() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->JointAdded(*this);
}

void Joint::OnDisable() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->JointRemoved(*this);
}

}  // namespace engine
