#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A rectangle in a parent's space, y up.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(const Vector2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Placement of a UI element inside its parent's rectangle, kept beside the
// object's Transform. The anchors are fractions of the parent rectangle; the
// anchored position is the pivot's offset from the anchor point; the size is the
// anchors' span plus sizeDelta. Rotation and scale come from the Transform, and
// the Transform's local position follows the anchored position (moving the
// Transform moves the anchored position too). On a screen-overlay canvas,
// Transform::Position() is the pivot in screen pixels (origin bottom left).
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    ENGINE_FIELDS(RectTransform, anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot)

    void Awake() override { Apply(); }

    Vector2 AnchoredPosition();
    void SetAnchoredPosition(const Vector2& p);
    void SetSizeDelta(const Vector2& s);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& p);
    // The actual size, and the rectangle relative to the pivot in own units.
    Vector2 Size() const;
    Rect GetRect() const;
    // The parent's rectangle in the parent's own units (the screen for a root).
    Rect ParentRect() const;
    // Corners in world (screen pixel) space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // A screen pixel in this element's own units, relative to its pivot.
    Vector2 ScreenToLocal(const Vector2& pixel) const;
    bool ContainsScreenPoint(const Vector2& pixel) const;

    // Writes the Transform's local position from the anchored position, taking in
    // any move of the Transform made since the last write.
    void Apply();

private:
    Vector2 AnchorReference() const;  // the anchored position's origin in the parent's space
    void Sync();
    Vector2 written{0, 0};
    bool hasWritten = false;
};

}  // namespace engine
