/*
 * Keeps the list of enabled cameras and converts between world space and screen pixels. The
 * projection and the pixel rays share PixelRect and VerticalFieldOfView, so a change to either
 * moves both together. DrawnViewMatrix alone takes in the shake.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
// Enabled cameras of every scene, in the order they were enabled: Main() is
// asked every frame and must not walk the scene.
std::vector<Camera*>& LiveCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

// The list holds plain pointers, so a camera must leave it on disable or Main would read a dead
// one.
void Camera::OnEnable() { LiveCameras().push_back(this); }
void Camera::OnDisable() { std::erase(LiveCameras(), this); }

const std::vector<Camera*>& Camera::Live() { return LiveCameras(); }

Camera* Camera::Main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    const Scene* scene = &rt->ActiveScene();
    Camera* first = nullptr;
    for (Camera* c : LiveCameras()) {
        if (&c->GetScene() != scene) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Vector4 Camera::PixelRect() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // At least one pixel each way, so Aspect and ScreenPointToRay never divide by zero.
    return {rect.x * w, rect.y * h, std::max(rect.z * w, 1.0f), std::max(rect.w * h, 1.0f)};
}

int Camera::PixelWidth() const { return static_cast<int>(PixelRect().z); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().w); }
float Camera::Aspect() const {
    Vector4 r = PixelRect();
    return r.z / r.w;
}

float Camera::VerticalFieldOfView() const {
    if (minHorizontalFieldOfView <= 0) return fieldOfView;
    float halfWide = glm::radians(std::min(minHorizontalFieldOfView, 170.0f)) * 0.5f;
    // With 60 degrees wanted across and an aspect of 0.5, tan(30) / 0.5 is about 1.155, which
    // gives roughly 98 degrees of vertical angle.
    float needed = glm::degrees(2 * std::atan(std::tan(halfWide) / Aspect()));
    return std::max(fieldOfView, std::min(needed, 170.0f));
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // The inverse of the camera's rotation and position; its scale plays no part.
    Quaternion inv = glm::conjugate(t.Rotation());
    return glm::mat4_cast(inv) * glm::translate(Matrix4(1), -t.Position());
}

Matrix4 Camera::DrawnViewMatrix() const {
    // Applied after the view and negated: moving the camera right shifts the picture left.
    return glm::translate(Matrix4(1), -viewShake) * ViewMatrix();
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(VerticalFieldOfView()), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 view = ViewMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * view;
    float w = clip.w != 0 ? clip.w : 1e-6f;
    Vector3 ndc = Vector3(clip) / w;
    Vector4 r = PixelRect();
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (ndc.y * 0.5f + 0.5f) * r.w, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    // The ray's direction has forward component cos(angle); scale so z is the depth.
    float along = glm::dot(r.direction, GetTransform().Forward());
    // For a ray 60 degrees off the axis `along` is 0.5, so a depth of 10 lies 20 units down the
    // ray.
    return r.origin + r.direction * (along != 0 ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    Vector4 r = PixelRect();
    // Maps the viewport to -1..1: in one 720 wide starting at 0, pixel 540 gives 0.5.
    float nx = (pixel.x - r.x) / r.z * 2 - 1;
    float ny = (pixel.y - r.y) / r.w * 2 - 1;
    float tanHalf = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
    Vector3 local{nx * tanHalf * Aspect(), ny * tanHalf, 1};
    const Transform& t = GetTransform();
    return Ray{t.Position(), glm::normalize(t.Rotation() * local)};
}

}  // namespace engine
