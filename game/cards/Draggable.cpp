/*
 * Moves a held card over a plane and settles where it lands. Pressing stores the start position
 * and changes the layer, dragging closes part of the gap to the pointer, and trigger reports keep
 * TriggeredObject at the drop area touched last. Release reads that area and places the card
 * there, swaps it with a card found by ray, or slides it back.
 */
#include "game/cards/Draggable.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "game/cards/CardController.h"
#include "game/cards/SnapArea.h"
#include "game/cards/SnapPlane.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/cards/TutorialManager.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/Services.h"
#include "game/extensions/Canvas.h"

namespace Tessarin::Tools::DragDrop {

using engine::Vector3;

namespace {
constexpr float RaySpan = 5;
constexpr float BackSeconds = 0.25f;

TransitionPhaseController& Zone() {
    if (!TransitionPhaseController::Instance) throw engine::MissingReferenceError("no transition zone for the dragged card");
    return *TransitionPhaseController::Instance;
}

// The first card lying within RaySpan straight along `direction` from `from`.
engine::Transform* CardAlong(const Vector3& from, const Vector3& direction) {
    auto hit = engine::Physics::Raycast(from, direction, RaySpan, 1u << engine::Layers::NameToLayer("Card"), true);
    return hit ? &hit->collider->GetGameObject().GetTransform() : nullptr;
}
}  // namespace

void Draggable::Start() {
    auto* plane = GetScene().FindObjectOfType<SnapPlane>(true);
    if (!plane) throw engine::MissingReferenceError("no SnapPlane in the scene to drag \"" + GetGameObject().Name() + "\" over");
    planePoint = plane->GetTransform().Position();
    planeNormal = plane->GetTransform().Up();
    initialPosition = GetTransform().Position();
}

void Draggable::OnMouseDown() {
    // Taken anew at each press: a card without a drop area slides back here, and a swap sends the
    // other card here.
    initialPosition = GetTransform().Position();
    held = true;
    Highlight(true);
    onMouseDown.Invoke();
    Zone().ActivateSlots();
    GetGameObject().SetLayer(engine::Layers::NameToLayer("PickedCard"));
}

// Subtracting the offset along the normal needs planeNormal to have length 1. A point already on
// the plane comes back unchanged, as its offset is 0.
Vector3 Draggable::PointerOnPlane() const {
    Vector3 onRay = Extentions::Canvas::ScreenToPlane(engine::Input::MousePosition(), planePoint, planeNormal);
    // Along the plane the ray meets it nowhere: the nearest point of the plane to the camera.
    return onRay - planeNormal * glm::dot(onRay - planePoint, planeNormal);
}

void Draggable::OnMouseDrag() {
    auto& t = GetTransform();
    // A frame of 1/60 s closes about 0.27 of the gap. From 1/16 s on the clamp gives 1, so a slow
    // frame lands on the pointer instead of passing it.
    float k = engine::Clamp(engine::Time::DeltaTime() * FollowRate, 0, 1);
    Vector3 c = t.Position();
    t.SetPosition(c + (PointerOnPlane() - c) * k);
    onMouseDrag.Invoke();
}

void Draggable::OnMouseUp() {
    Highlight(false);
    held = false;
    engine::Transform* area = TriggeredObject.Get();
    if (area && area->GetGameObject().GetComponent<SnapArea>()) {
        Drop(*area);
    } else {
        engine::Tweens::Move(GetTransform(), initialPosition, BackSeconds);
    }
    // Has to follow Drop: its rays search the "Card" layer, and a card put back there too early
    // could be found by its own ray.
    GetGameObject().SetLayer(engine::Layers::NameToLayer("Card"));
    onMouseUp.Invoke();
    Zone().DeactivateSlots();
}

void Draggable::Drop(engine::Transform& area) {
    if (Main::CORE::FX) Main::CORE::FX->Play("Light");
    // Starting 1 above the area, the first ray covers heights from 1 down to -4 relative to it,
    // the second from 1 up to 6.
    Vector3 above = area.Position() + Vector3{0, 1, 0};
    if (engine::Transform* below = CardAlong(above, {0, -1, 0})) {
        Swap(*below);
        return FinishTutorial("IsSwitchTutorialFinished");
    }
    if (engine::Transform* over = CardAlong(above, {0, 1, 0})) return Swap(*over);
    if (area.GetGameObject().GetComponent<CardController>()) {
        GetTransform().SetPosition(area.Position() + Vector3{-0.05f, 0.55f, 0});
        return FinishTutorial("IsTutorialFinished");
    }
    GetTransform().SetPosition(area.Position());
}

void Draggable::Swap(engine::Transform& other) {
    GetTransform().SetPosition(other.Position());
    engine::Tweens::Move(other, initialPosition, BackSeconds);
}

void Draggable::FinishTutorial(const char* key) {
    // A nonzero stored value means this tutorial was finished before, so later drops skip the
    // rest.
    if (Main::Services::GetInt(key, 0) != 0) return;
    Main::Services::SetInt(key, 1);
    if (TutorialManager::Instance) TutorialManager::Instance->FinishTutorial1();
    Zone().FinishTutorail();
}

void Draggable::OnTriggerStay(engine::Collider& other) { Record(other.GetTransform()); }
// Leaving counts as a touch too, so the area just left stays the drop target until another one is
// recorded.
void Draggable::OnTriggerExit(engine::Collider& other) { Record(other.GetTransform()); }

void Draggable::Record(engine::Transform& volume) {
    // Only drop areas count. A card is larger than the gap between two slots, so
    // of the areas it touches in one physics step the one nearest its centre wins.
    if (!volume.GetGameObject().GetComponent<SnapArea>()) return;
    double now = engine::Runtime::Current().Time().fixedTime;
    Vector3 me = GetTransform().Position();
    // Within one step an area at 0.9 cannot replace one at 0.4. In a later step the first area
    // reported replaces whatever was recorded.
    if (now == recordedAt && TriggeredObject &&
        glm::length(TriggeredObject->Position() - me) <= glm::length(volume.Position() - me))
        return;
    // The old area is darkened before the reference moves on, because Highlight acts on whatever
    // TriggeredObject points to.
    if (TriggeredObject.Get() != &volume) Highlight(false);
    TriggeredObject = &volume;
    recordedAt = now;
    Highlight(true);
}

void Draggable::Highlight(bool on) {
    // Only the area a held card would drop into lights up.
    if (!TriggeredObject || (on && !held)) return;
    if (auto* area = TriggeredObject->GetGameObject().GetComponent<SnapArea>()) area->SetHighlighted(on);
}

}  // namespace Tessarin::Tools::DragDrop
