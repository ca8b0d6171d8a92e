#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// The root of a screen-overlay UI tree. Its units scale with the screen so a
// layout made for the reference resolution fits any phone: the scale factor
// blends the width and height ratios by `matchWidthOrHeight` (0 width, 1 height),
// geometrically. Canvases draw over the 3D view, lower sortingOrder first.
class Canvas final : public Component {
public:
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;
    ENGINE_FIELDS(Canvas, referenceResolution, matchWidthOrHeight, sortingOrder)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float ScaleFactor() const;
    // The screen in canvas units.
    Vector2 CanvasSize() const;
};

}  // namespace engine
