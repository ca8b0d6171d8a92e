#include "engine/Engine.h"

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Transform>();
    ComponentRegistry::Register<Camera>();
}

void InstallSubsystems(Runtime& runtime) { runtime.AddSubsystem<TweenManager>(); }

}  // namespace engine
