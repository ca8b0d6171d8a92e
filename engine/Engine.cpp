#include "engine/Engine.h"

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Transform>();
    ComponentRegistry::Register<Camera>();
}

void InstallSubsystems(Runtime&) {}

}  // namespace engine
