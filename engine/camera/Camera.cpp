#include "engine/camera/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

namespace engine {

Camera* Camera::Main() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : rt->ActiveScene().FindObjectsOfType<Camera>()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetGameObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::PixelWidth() const { return static_cast<int>(rect.z * static_cast<float>(Screen::Width())); }
int Camera::PixelHeight() const { return static_cast<int>(rect.w * static_cast<float>(Screen::Height())); }
float Camera::Aspect() const {
    int h = PixelHeight();
    return h > 0 ? static_cast<float>(PixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Camera world matrix without scale, inverted.
    Matrix4 world = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 view = ViewMatrix() * Vector4(world, 1);
    Vector4 clip = ProjectionMatrix() * view;
    float w = clip.w != 0 ? clip.w : 1e-6f;
    Vector3 ndc = Vector3(clip) / w;
    float px = rect.x * static_cast<float>(Screen::Width()) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(PixelWidth());
    float py = rect.y * static_cast<float>(Screen::Height()) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(PixelHeight());
    return {px, py, view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    // The ray's direction has forward component cos(angle); scale so z is the depth.
    float along = glm::dot(r.direction, GetTransform().Forward());
    return r.origin + r.direction * (along != 0 ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(const Vector2& pixel) const {
    float nx = ((pixel.x - rect.x * static_cast<float>(Screen::Width())) / static_cast<float>(PixelWidth())) * 2 - 1;
    float ny = ((pixel.y - rect.y * static_cast<float>(Screen::Height())) / static_cast<float>(PixelHeight())) * 2 - 1;
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    Vector3 local{nx * tanHalf * Aspect(), ny * tanHalf, 1};
    const Transform& t = GetTransform();
    return Ray{t.Position(), glm::normalize(t.Rotation() * local)};
}

}  // namespace engine
