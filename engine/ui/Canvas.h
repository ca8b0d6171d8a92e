#pragma once
#include "engine/core/Component.h"
#include "engine/core/EnumRange.h"
#include "engine/core/Math.h"

namespace engine {

// How a canvas fits its reference resolution to the screen. MatchWidthOrHeight
// blends the width and height ratios (a layout may then reach past a screen of
// another shape); Expand takes the smaller ratio, so the whole reference
// rectangle is always on the screen and the canvas only grows past it, in width
// on a landscape screen and in height on a tall phone.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
ENGINE_ENUM_RANGE(ScreenMatchMode, MatchWidthOrHeight, Expand)

// The root of a screen-overlay UI tree. Its units scale with the screen so a
// layout made for the reference resolution fits any phone: the scale factor
// blends the width and height ratios by `matchWidthOrHeight` (0 width, 1 height),
// geometrically. Canvases draw over the 3D view, lower sortingOrder first.
class Canvas final : public Component {
public:
    Vector2 referenceResolution{720, 1280};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;  // 0 width, 1 height; only for MatchWidthOrHeight
    int sortingOrder = 0;
    ENGINE_FIELDS(Canvas, referenceResolution, screenMatchMode, matchWidthOrHeight, sortingOrder)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    float ScaleFactor() const;
    // The screen in canvas units.
    Vector2 CanvasSize() const;
};

}  // namespace engine
