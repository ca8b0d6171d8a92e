#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its object's +z. Pixel coordinates have
// their origin at the bottom left of the screen.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    // On a screen narrower than this camera was framed for, the vertical angle
    // widens so the view is still this many degrees wide: a tall phone sees
    // more above and below, not less at the sides. 0 keeps the vertical angle.
    float minHorizontalFieldOfView = 0;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor{0.53f, 0.75f, 0.93f, 1};
    // Normalised viewport rectangle (x, y, width, height) on the screen.
    Vector4 rect{0, 0, 1, 1};
    int depth = 0;  // higher draws later
    ENGINE_FIELDS(Camera, fieldOfView, minHorizontalFieldOfView, nearClipPlane, farClipPlane, backgroundColor, rect, depth)

    // How far the drawn picture is moved this frame, in units along the camera's own axes (x right, y up, z
    // forward): a camera shake sets it. Only the picture moves: projections, rays and everything the game aims
    // with keep to the camera's place, so a shake changes what is seen and never what is played.
    Vector3 viewShake{0, 0, 0};

    // The first enabled camera tagged "MainCamera", else the first enabled
    // camera, of the current runtime's active scene (in the order they were enabled).
    static Camera* Main();
    // Every enabled camera of every scene, in the order they were enabled.
    static const std::vector<Camera*>& Live();

    // The viewport in pixels: x, y of its bottom-left corner, width, height.
    Vector4 PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    // The vertical angle the camera sees with, in degrees: fieldOfView, or wider to keep minHorizontalFieldOfView.
    float VerticalFieldOfView() const;
    Matrix4 ViewMatrix() const;
    // The view the picture is drawn with: ViewMatrix moved by viewShake.
    Matrix4 DrawnViewMatrix() const;
    // OpenGL clip space (depth -1..1) for a left-handed view looking along +z.
    Matrix4 ProjectionMatrix() const;
    // x, y in pixels, z the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // z of the screen point is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the camera's position through the pixel.
    Ray ScreenPointToRay(const Vector2& pixel) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
