/*
 * Converts between screen pixels and world positions through the main camera, and tells whether
 * the pointer is over UI. Elements are located by the x and y of their transform, taken as pixels;
 * a ray through that pixel is then cut with a plane. The conversions throw when the scene has no
 * main camera.
 */
#include "game/extensions/Canvas.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"

namespace Tessarin::Extentions {

using engine::Vector2;
using engine::Vector3;

namespace {

// Below this the ray counts as parallel to the plane, which keeps the divisions by the dot product
// away from zero.
constexpr float ParallelDot = 1e-6f;

const engine::Camera& MainCamera() {
    const engine::Camera* cam = engine::Camera::Main();
    if (!cam) throw engine::MissingReferenceError("no main camera in the scene");
    return *cam;
}

Vector2 PixelOf(const engine::Transform& t) {
    Vector3 p = t.Position();
    return {p.x, p.y};
}

}  // namespace

bool Canvas::IsOverUI() {
    _eventDataCurrentPosition = PointerEventData{engine::Input::MousePosition()};
    // The hit list is kept between calls, so old hits must go first. Without a current UI system
    // it stays empty and the answer is false.
    _results.clear();
    if (const engine::UISystem* ui = engine::UISystem::Current())
        for (engine::Graphic* hit : ui->RaycastAll(_eventDataCurrentPosition.position)) _results.emplace_back(hit);
    return !_results.empty();
}

// Cuts the ray with the element's own plane, whose normal is its local -z. A parallel ray or a
// plane behind the ray's origin gives the world origin.
Vector3 Canvas::GetWorldPosition(const engine::RectTransform& canvasElement) {
    const engine::Transform& t = canvasElement.GetTransform();
    engine::Ray ray = MainCamera().ScreenPointToRay(PixelOf(t));
    Vector3 normal = t.Rotation() * Vector3{0, 0, -1};
    float along = glm::dot(ray.direction, normal);
    if (std::abs(along) < ParallelDot) return {0, 0, 0};
    float d = glm::dot(t.Position() - ray.origin, normal) / along;
    // Written as a negation so that NaN is refused too.
    if (!(d >= 0)) return {0, 0, 0};
    return ray.GetPoint(d);
}

// planeUp may have any length. For a ray straight down from y = 10 onto the plane y = 0, along is
// -1 and the dot product is -10, so d = 10. A zero normal or a parallel ray gives the ray's
// origin; a negative d is kept, unlike in GetWorldPosition.
Vector3 Canvas::ScreenToPlane(const Vector2& pixel, const Vector3& planePos, const Vector3& planeUp) {
    engine::Ray ray = MainCamera().ScreenPointToRay(pixel);
    float len = glm::length(planeUp);
    if (!(len > 0)) return ray.origin;
    Vector3 n = planeUp / len;
    float along = glm::dot(ray.direction, n);
    float d = std::abs(along) < ParallelDot ? 0.0f : glm::dot(n, planePos - ray.origin) / along;
    return ray.GetPoint(d);
}

Vector3 Canvas::GetOverlayToWorldPosition(const engine::RectTransform& UIElement, const Vector3& planePos,
                                          const Vector3& planeUp) {
    return ScreenToPlane(PixelOf(UIElement.GetTransform()), planePos, planeUp);
}

Vector2 Canvas::GetScreenPosition(const engine::Transform& worldElement) {
    return GetScreenPosition(worldElement.Position());
}

Vector2 Canvas::GetScreenPosition(const Vector3& world) {
    Vector3 p = MainCamera().WorldToScreenPoint(world);
    // The depth is dropped, so the result does not show how far away the point is.
    return {p.x, p.y};
}

}  // namespace Tessarin::Extentions
