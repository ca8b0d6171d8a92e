/*
 * Registers enabled canvases in a live list and derives the canvas's unit scale and size from the
 * current screen on each call, storing neither.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Registry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) rect = &GetGameObject().AddComponent<RectTransform>();
    // A rectangle laid out before it became a canvas now spans the screen.
    rect->MarkLayoutDirty();
    rect->MarkSubtreeDirty();
}
void Canvas::OnEnable() { LiveList<Canvas>::Add(this); }
void Canvas::OnDisable() { LiveList<Canvas>::Remove(this); }

float Canvas::ScaleFactor() const {
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
    float s = 1;
    if (screenMatchMode == ScreenMatchMode::Expand) {
        s = std::min(w / referenceResolution.x, h / referenceResolution.y);
    } else {
        // Averaging logarithms makes opposite ratios cancel: 2 and 0.5 at match 0.5 give 1, where
        // a plain average gives 1.25.
        float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
        s = std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
    }
    // A zero screen side gives 0 or NaN here; both fail the test, so callers can divide by the
    // result.
    return s > 0 ? s : 1;
}

Vector2 Canvas::CanvasSize() const {
    float s = ScaleFactor();
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

}  // namespace engine
