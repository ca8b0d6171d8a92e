/*
 * Works out each element's rectangle from its anchors and its parent's rectangle, caches it, and
 * keeps the Transform's local position and anchoredPosition in step. Setters lay the element out
 * at once through Apply. Other changes set layoutDirty on the element and descendantDirty on its
 * ancestors, and LayOutTree follows those flags down from the root to the elements that need work.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
RectTransform* ParentRectTransform(const Transform& t) {
    const Transform* parent = t.Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}
}  // namespace

// The cached rectangle counts only for the screen size it was computed at, so a resize makes it
// stale without any element being marked.
bool RectTransform::RectIsCurrent() const {
    return !layoutDirty && rectScreenWidth == Screen::Width() && rectScreenHeight == Screen::Height();
}

Rect RectTransform::ParentRect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        Vector2 size = canvas->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    // Only the direct parent is asked: below a plain object without a RectTransform, the element
    // is placed against the whole screen.
    if (const RectTransform* rt = ParentRectTransform(GetTransform())) return rt->GetRect();
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Rect RectTransform::ComputeRect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        Vector2 s = canvas->CanvasSize();
        return {0, 0, s.x, s.y};
    }
    // Anchors 0 to 1 in a parent 800 wide with a sizeDelta of -20 give a width of 780; a pivot of
    // 0.5 then puts x at -390, because the rectangle is relative to the element's own pivot.
    Vector2 s = (anchorMax - anchorMin) * ParentRect().Size() + sizeDelta;
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

// Between layout passes a marked element still answers from its parent's
// current rectangle, as if it were laid out now.
Rect RectTransform::GetRect() const { return RectIsCurrent() ? rect : ComputeRect(); }

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 lo = p.Min() + anchorMin * p.Size();
    Vector2 hi = p.Min() + anchorMax * p.Size();
    // The pivot also chooses the point between the anchors. With the parent spanning -400 to 400,
    // anchors 0 and 1 and a pivot of 0.25, the reference is -200.
    return lo + (hi - lo) * pivot;
}

// Takes a move made directly on the Transform into anchoredPosition: if 10 was written and the
// Transform now says 15, 5 is added. Storing the new position makes a second call add nothing.
// Before the first Apply there is no written position to compare with.
void RectTransform::Sync() {
    if (!hasWritten) return;
    Vector3 local = GetTransform().LocalPosition();
    Vector2 now{local.x, local.y};
    if (now != written) anchoredPosition += now - written;
    written = now;
}

void RectTransform::Apply() {
    // Kept for the comparison at the end. The rectangle is relative to the pivot, so a mere move
    // leaves it equal and the children need no new layout; a new size or pivot does not.
    Rect before = rect;
    rect = ComputeRect();
    rectScreenWidth = Screen::Width();
    rectScreenHeight = Screen::Height();
    layoutDirty = false;
    Transform& t = GetTransform();
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        float s = canvas->ScaleFactor();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({s, s, 1});
        written = {0, 0};
    } else {
        // Must come before the position is written, or a move made on the Transform since the last
        // layout would be overwritten and lost.
        Sync();
        Vector2 p = AnchorReference() + anchoredPosition;
        // Layout decides x and y only; the depth set on the Transform is kept.
        float z = t.LocalPosition().z;
        if (Vector3(p, z) != t.LocalPosition()) t.SetLocalPosition({p.x, p.y, z});
        written = p;
    }
    hasWritten = true;
    // The children are placed inside this rectangle.
    if (rect != before) MarkSubtreeDirty();
}

// LayOutMarked turns back at an element with neither flag set, so every RectTransform up to the
// root needs this one for the pass to reach the marked element.
void RectTransform::MarkAncestors() {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (auto* rt = t->GetGameObject().GetComponent<RectTransform>()) rt->descendantDirty = true;
}

void RectTransform::MarkLayoutDirty() {
    layoutDirty = true;
    MarkAncestors();
}

// Leaves this element's own layoutDirty alone, since Apply calls this right after laying it out.
// That is why OnTransformParentChanged calls MarkLayoutDirty as well.
void RectTransform::MarkSubtreeDirty() {
    GetGameObject().Walk([](const GameObject& go) {
        for (Transform* child : go.GetTransform().Children())
            if (auto* rt = child->GetGameObject().GetComponent<RectTransform>()) {
                rt->layoutDirty = true;
                rt->descendantDirty = true;
            }
        return true;
    });
    descendantDirty = true;
    MarkAncestors();
}

void RectTransform::OnTransformParentChanged() {
    MarkLayoutDirty();
    MarkSubtreeDirty();
}

void RectTransform::LayOutTree() {
    // Only the root is checked against the screen size here; if its rectangle changes, Apply marks
    // everything below it.
    if (!RectIsCurrent()) layoutDirty = true;
    LayOutMarked(GetGameObject());
}

void RectTransform::LayOutMarked(GameObject& root) {
    if (!root.ActiveInHierarchy()) return;
    if (auto* rt = root.GetComponent<RectTransform>()) {
        if (!rt->layoutDirty && !rt->descendantDirty) return;
        // The parent goes before its children: they are placed inside its new rectangle, and this
        // Apply may be what marks them.
        if (rt->layoutDirty) rt->Apply();
        rt->descendantDirty = false;
    }
    for (Transform* child : root.GetTransform().Children()) LayOutMarked(child->GetGameObject());
}

Vector2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    // Takes in a pending move first, so that the Sync inside Apply finds no difference and cannot
    // add that move on top of p.
    Sync();
    anchoredPosition = p;
    Apply();
}

void RectTransform::SetSizeDelta(const Vector2& s) {
    sizeDelta = s;
    Apply();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Sync();
    anchorMin = min;
    anchorMax = max;
    Apply();
}

void RectTransform::SetPivot(const Vector2& p) {
    Sync();
    pivot = p;
    Apply();
}

void RectTransform::AddGraphic(Graphic& g) {
    graphics.push_back(&g);
    if (graphics.size() < 2) return;
    const auto& order = GetGameObject().Components();
    auto index = [&](const Graphic* x) {
        return std::find_if(order.begin(), order.end(), [x](const auto& c) { return c.get() == x; }) - order.begin();
    };
    // Graphics are added in whatever order they arrive, so they are sorted back into component
    // order.
    std::sort(graphics.begin(), graphics.end(), [&](Graphic* a, Graphic* b) { return index(a) < index(b); });
}

void RectTransform::RemoveGraphic(Graphic& g) { std::erase(graphics, &g); }

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0, 1));
}

Vector2 RectTransform::ScreenToLocal(const Vector2& pixel) const {
    // Inverting the whole matrix keeps hit tests right for rotated and scaled elements.
    Matrix4 inv = glm::inverse(GetTransform().LocalToWorldMatrix());
    Vector4 p = inv * Vector4(pixel, 0, 1);
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& pixel) const { return GetRect().Contains(ScreenToLocal(pixel)); }

std::optional<Vector2> RectTransform::VisibleMiddle() const {
    Vector3 c[4];
    GetWorldCorners(c);
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    x0 = std::max(x0, 0.0f), y0 = std::max(y0, 0.0f);
    x1 = std::min(x1, static_cast<float>(Screen::Width())), y1 = std::min(y1, static_cast<float>(Screen::Height()));
    // Strict comparisons, so an element with no area or one that only touches the screen's edge
    // gives none. One reaching from -50 to 150 across is cut to 0 to 150, with its middle at 75.
    if (!(x0 < x1 && y0 < y1)) return std::nullopt;
    return Vector2{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f};
}

}  // namespace engine
