/*
 * Gives each drawn element a RectTransform, registers it while enabled, and builds its default
 * mesh, a tinted rectangle. Enabling and disabling mirror each other across the global live list
 * and the rectangle's own list.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
}
void Graphic::OnEnable() {
    LiveList<Graphic>::Add(this);
    if (auto* rt = GetComponent<RectTransform>()) rt->AddGraphic(*this);
}
void Graphic::OnDisable() {
    LiveList<Graphic>::Remove(this);
    // The rectangle is looked up again and may be gone, hence the check.
    if (auto* rt = GetComponent<RectTransform>()) rt->RemoveGraphic(*this);
}

RectTransform& Graphic::Rect() const {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) throw MissingReferenceError("UI element \"" + GetGameObject().Name() + "\" has no RectTransform");
    return *rt;
}

Color Graphic::DrawColor() const {
    // Multiplied per channel, so a white tint leaves the colour unchanged.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
}

void Graphic::Quad(std::vector<UIVertex>& out, const Vector2& mn, const Vector2& mx, const Vector2& uvMin,
                   const Vector2& uvMax, const Color& c) {
    auto v = [&](float x, float y, float u, float w) {
        UIVertex vx;
        vx.position = {x, y, 0};
        vx.uv = {u, w};
        vx.color = c;
        out.push_back(vx);
    };
    // Two triangles share the min-max diagonal and wind the same way; the corners are repeated
    // because no indices are used.
    v(mn.x, mn.y, uvMin.x, uvMin.y);
    v(mx.x, mn.y, uvMax.x, uvMin.y);
    v(mx.x, mx.y, uvMax.x, uvMax.y);
    v(mn.x, mn.y, uvMin.x, uvMin.y);
    v(mx.x, mx.y, uvMax.x, uvMax.y);
    v(mn.x, mx.y, uvMin.x, uvMax.y);
}

void Graphic::BuildMesh(std::vector<UIVertex>& out) const {
    engine::Rect r = Rect().GetRect();
    Quad(out, r.Min(), r.Max(), {0, 0}, {1, 1}, DrawColor());
}

}  // namespace engine
