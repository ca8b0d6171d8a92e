#include "engine/physics/Joint.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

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
