#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Tessarin::Extentions {

// The pointer query that IsOverUI built last.
struct PointerEventData {
    engine::Vector2 position{0, 0};
};

// Conversions between the screen, user-interface elements and the world, all
// through the scene's main camera (a scene without one fails the call). On a
// screen-overlay canvas an element's world position is its pixel position.
class Canvas {
public:
    // Whether the pointer is over any user-interface element that catches it.
    static bool IsOverUI();
    // The world point on the element's own plane that lies under it, or the
    // origin when the camera's ray through it misses that plane.
    static engine::Vector3 GetWorldPosition(const engine::RectTransform& canvasElement);
    // The world point on the plane through `planePos` facing `planeUp` that lies
    // under a screen-overlay element. A plane behind the camera gives a point
    // behind it; a ray along the plane gives the camera's position.
    static engine::Vector3 GetOverlayToWorldPosition(const engine::RectTransform& UIElement,
                                                     const engine::Vector3& planePos, const engine::Vector3& planeUp);
    // Where a scene object (or a world point) is on the screen, in pixels.
    static engine::Vector2 GetScreenPosition(const engine::Transform& worldElement);
    static engine::Vector2 GetScreenPosition(const engine::Vector3& world);
    // The camera's ray through `pixel` meets the plane at this point, reached at
    // any distance along the ray, forwards or back (the camera itself when the
    // ray runs along the plane).
    static engine::Vector3 ScreenToPlane(const engine::Vector2& pixel, const engine::Vector3& planePos,
                                         const engine::Vector3& planeUp);

private:
    static inline PointerEventData _eventDataCurrentPosition;
    static inline std::vector<engine::Ref<engine::Graphic>> _results;
};

}  // namespace Tessarin::Extentions
