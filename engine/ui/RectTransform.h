#pragma once
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic;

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
//
// Layout is kept, not recomputed: the setters, a new parent, showing the element
// and a change of screen size mark it (and what hangs from it) for the next
// layout pass, which recomputes only what was marked. A field written directly
// is taken in by the next layout pass only in the frame the element was made;
// later, write through the setters or call Apply.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};
    Vector2 pivot{0.5f, 0.5f};
    ENGINE_FIELDS(RectTransform, anchorMin, anchorMax, anchoredPosition, sizeDelta, pivot)

    void Awake() override { Apply(); }
    void OnEnable() override { MarkLayoutDirty(); }
    void OnTransformParentChanged() override;

    Vector2 AnchoredPosition();
    void SetAnchoredPosition(const Vector2& p);
    void SetSizeDelta(const Vector2& s);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& p);
    // The actual size, and the rectangle relative to the pivot in own units.
    Vector2 Size() const { return GetRect().Size(); }
    Rect GetRect() const;
    // The parent's rectangle in the parent's own units (the screen for a root).
    Rect ParentRect() const;
    // Corners in world (screen pixel) space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vector3 corners[4]) const;
    // A screen pixel in this element's own units, relative to its pivot.
    Vector2 ScreenToLocal(const Vector2& pixel) const;
    bool ContainsScreenPoint(const Vector2& pixel) const;
    // The middle of the part of this element that lies on the screen (its corners'
    // bounds cut to the screen), in screen pixels; none when no part of it does.
    // Where a finger would press it.
    std::optional<Vector2> VisibleMiddle() const;

    // Lays this element out now: writes the Transform's local position from the
    // anchored position, taking in any move of the Transform made since the last
    // write; marks what hangs from it when its rectangle changed.
    void Apply();

    // Marks this element for the next layout pass.
    void MarkLayoutDirty();
    // Marks this element and everything under it for the next layout pass.
    void MarkSubtreeDirty();
    // The layout pass over this element's tree (a canvas's): lays out what is
    // marked, top down, and skips branches with nothing marked and hidden ones
    // (showing an element marks it again). A new screen size marks the whole tree.
    void LayOutTree();

    // The drawn graphics of this element (active and enabled), in component order.
    const std::vector<Graphic*>& Graphics() const { return graphics; }

private:
    friend class Graphic;
    void AddGraphic(Graphic& g);
    void RemoveGraphic(Graphic& g);

    Rect ComputeRect() const;
    bool RectIsCurrent() const;
    Vector2 AnchorReference() const;  // the anchored position's origin in the parent's space
    void Sync();
    void MarkAncestors();
    static void LayOutMarked(GameObject& go);

    Vector2 written{0, 0};
    bool hasWritten = false;
    bool layoutDirty = true;       // this element waits for the layout pass
    bool descendantDirty = false;  // something under it does
    Rect rect;                     // as of the last layout, for the screen size below
    int rectScreenWidth = -1, rectScreenHeight = -1;
    std::vector<Graphic*> graphics;
};

}  // namespace engine
