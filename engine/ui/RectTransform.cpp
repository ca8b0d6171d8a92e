#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectTransform::ParentRect() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        Vector2 size = canvas->CanvasSize();
        return {0, 0, size.x, size.y};
    }
    const Transform* parent = GetTransform().Parent();
    if (parent)
        if (const auto* rt = parent->GetGameObject().GetComponent<RectTransform>()) return rt->GetRect();
    return {0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
}

Vector2 RectTransform::Size() const {
    if (const Canvas* canvas = GetComponent<Canvas>()) return canvas->CanvasSize();
    Rect p = ParentRect();
    return (anchorMax - anchorMin) * p.Size() + sizeDelta;
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    Vector2 pv = GetComponent<Canvas>() ? Vector2(0, 0) : pivot;
    return {-pv.x * s.x, -pv.y * s.y, s.x, s.y};
}

Vector2 RectTransform::AnchorReference() const {
    Rect p = ParentRect();
    Vector2 lo = p.Min() + anchorMin * p.Size();
    Vector2 hi = p.Min() + anchorMax * p.Size();
    return lo + (hi - lo) * pivot;
}

void RectTransform::Sync() {
    if (!hasWritten) return;
    Vector3 local = GetTransform().LocalPosition();
    Vector2 now{local.x, local.y};
    if (now != written) anchoredPosition += now - written;
    written = now;
}

void RectTransform::Apply() {
    Transform& t = GetTransform();
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        float s = canvas->ScaleFactor();
        t.SetLocalPosition({0, 0, 0});
        t.SetLocalScale({s, s, 1});
        written = {0, 0};
        hasWritten = true;
        return;
    }
    Sync();
    Vector2 p = AnchorReference() + anchoredPosition;
    float z = t.LocalPosition().z;
    if (Vector3(p, z) != t.LocalPosition()) t.SetLocalPosition({p.x, p.y, z});
    written = p;
    hasWritten = true;
}

Vector2 RectTransform::AnchoredPosition() {
    Sync();
    return anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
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

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = GetRect();
    const Matrix4& m = GetTransform().LocalToWorldMatrix();
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) corners[i] = Vector3(m * Vector4(local[i], 0, 1));
}

Vector2 RectTransform::ScreenToLocal(const Vector2& pixel) const {
    Matrix4 inv = glm::inverse(GetTransform().LocalToWorldMatrix());
    Vector4 p = inv * Vector4(pixel, 0, 1);
    return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& pixel) const { return GetRect().Contains(ScreenToLocal(pixel)); }

}  // namespace engine
