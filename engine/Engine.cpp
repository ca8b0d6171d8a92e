/*
 * Prepares the engine for use in two independent steps. One fills registries that belong to no
 * runtime, so that content can name the engine's types; the other gives one particular runtime its
 * subsystems and lets input ask the UI about a pixel. Code that builds its objects by hand can do
 * with the second step alone, while a template's components have to be registered before it is
 * instantiated.
 */
#include "engine/Engine.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Sky.h"
#include "engine/content/AssetTypes.h"
#include "engine/render/Material.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSimulation.h"
#include "engine/render/PanelRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/tween/TweenManager.h"
#include "engine/input/Input.h"
#include "engine/paths/Path.h"
#include "engine/paths/PathFollower.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sector.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

namespace engine {

// A new engine component needs a line here before content can refer to it by name. Adding one from
// code with AddComponent works without it, as the physics benchmarks do with BoxCollider and
// Rigidbody.
void RegisterEngineComponents() {
    // Material is an asset and not a component, so it goes into the asset registry.
    AssetTypes::Register<Material>();
    ComponentRegistry::Register<Transform>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<MeshRenderer>();
    ComponentRegistry::Register<Light>();
    ComponentRegistry::Register<Sky>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<Animator>();
    ComponentRegistry::Register<TextMesh>();
    ComponentRegistry::Register<PanelRenderer>();
    ComponentRegistry::Register<VirtualCamera>();
    ComponentRegistry::Register<BoxCollider>();
    ComponentRegistry::Register<SphereCollider>();
    ComponentRegistry::Register<CapsuleCollider>();
    ComponentRegistry::Register<Rigidbody>();
    ComponentRegistry::Register<Joint>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<TouchInput>();
    ComponentRegistry::Register<Joystick>();
    ComponentRegistry::Register<Path>();
    ComponentRegistry::Register<PathFollower>();
    ComponentRegistry::Register<AudioSource>();
    ComponentRegistry::Register<RectTransform>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<Image>();
    ComponentRegistry::Register<ProceduralImage>();
    ComponentRegistry::Register<Sector>();
    ComponentRegistry::Register<Text>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<FeedbackPlayer>();
    ComponentRegistry::Register<CameraShake>();
}

// Keep the order of these calls when adding a subsystem, since Input counts on being added first.
void InstallSubsystems(Runtime& runtime) {
    Input& input = runtime.AddSubsystem<Input>();  // first: the frame's input is read before anything else
    runtime.AddSubsystem<PhysicsWorld>();
    runtime.AddSubsystem<CameraBrain>();
    // Input already exists by now, so the hit test is handed to it afterwards. The lambda keeps a
    // reference to this runtime's UISystem, not a copy, so it must not be called once that
    // subsystem is destroyed.
    UISystem& ui = runtime.AddSubsystem<UISystem>();
    // A press that lands on a button must not also steer the character or hit a collider.
    input.SetUIHitTestFor([&ui](Vector2 pixel) { return ui.IsPointerOverUI(pixel); });
    runtime.AddSubsystem<RenderSimulation>();
    runtime.AddSubsystem<TweenManager>();
}

}  // namespace engine
