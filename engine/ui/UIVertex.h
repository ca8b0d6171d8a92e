#pragma once
#include "engine/core/Math.h"

namespace engine {

// One corner of a UI (or 3D label) triangle. `local` and `shape` let the pixel
// stage cut rounded corners and paint an outline: `local` is the point relative
// to the rectangle's centre, `shape` holds its half width, half height, corner
// radius and outline width, all in the element's own units.
struct UIVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
    Vector2 local{0, 0};
    Vector4 shape{0, 0, 0, 0};
    Color outline{0, 0, 0, 0};
};

}  // namespace engine
