/*
 * Turns an image's rectangle and fill settings into triangles. BuildMesh picks a convex polygon
 * (the whole rectangle, a strip of it or a radial slice), and Emit fans that into triangles,
 * adding the corner and outline data it gets from the virtual Shape and OutlineColor.
 * ProceduralImage overrides only those two, so the fill logic serves both classes.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
constexpr float Pi = glm::pi<float>();

// The point where a ray from the rectangle's centre at `angle` leaves it.
Vector2 OnBoundary(const Rect& r, float angle) {
    Vector2 c = r.Center(), d{std::cos(angle), std::sin(angle)};
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

// Returns the centre followed by boundary points in sweep order, ready for Emit's fan. Corners
// inside the sweep must be added, or a straight edge would cut them off. On a square with origin
// 0, amount 0.25 and clockwise, the sweep runs from -90 to -180 degrees; the bottom left corner at
// -135 has t = 45 degrees, so the points are centre, bottom middle, corner, left middle.
std::vector<Vector2> RadialPolygon(const Rect& r, int origin, float amount, bool clockwise) {
    const float starts[4] = {-Pi / 2, 0, Pi / 2, Pi};
    float start = starts[std::clamp(origin, 0, 3)];
    float sweep = 2 * Pi * amount;
    float dir = clockwise ? -1.0f : 1.0f;
    std::vector<float> along{0};
    Vector2 c = r.Center();
    const Vector2 corners[4] = {r.Min(), {r.x + r.width, r.y}, r.Max(), {r.x, r.y + r.height}};
    for (const Vector2& k : corners) {
        float a = std::atan2(k.y - c.y, k.x - c.x);
        // fmod keeps the sign of its dividend, and the difference can be as low as -2 Pi, so 4 Pi
        // is added to keep t from going negative.
        float t = std::fmod((a - start) * dir + 4 * Pi, 2 * Pi);  // how far along the sweep the corner lies
        if (t > 0 && t < sweep) along.push_back(t);
    }
    along.push_back(sweep);
    std::sort(along.begin(), along.end());
    std::vector<Vector2> poly{c};
    for (float t : along) poly.push_back(OnBoundary(r, start + dir * t));
    return poly;
}
}  // namespace

void Image::CheckFields(FieldCheck& check) {
    Pictures::Check(check, "sprite", sprite, "a plain colour is shown");
}

PicturePtr Image::Texture() const { return picture ? picture : Pictures::Load(sprite); }

void Image::Emit(std::vector<UIVertex>& out, const engine::Rect& r, const std::vector<Vector2>& polygon) const {
    // Also keeps the division by r.Size() below away from zero.
    if (polygon.size() < 3 || r.width <= 0 || r.height <= 0) return;
    Color c = DrawColor();
    Vector4 shape = Shape(r);
    Color outline = OutlineColor();
    Vector2 centre = r.Center();
    auto vertex = [&](const Vector2& p) {
        UIVertex v;
        v.position = {p.x, p.y, 0};
        // Measured against the full rectangle, not the polygon, so a partial fill crops the
        // picture instead of squeezing it.
        v.uv = (p - r.Min()) / r.Size();
        v.color = c;
        v.local = p - centre;
        v.shape = shape;
        v.outline = outline;
        out.push_back(v);
    };
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        vertex(polygon[0]);
        vertex(polygon[i]);
        vertex(polygon[i + 1]);
    }
}

void Image::BuildMesh(std::vector<UIVertex>& out) const {
    engine::Rect r = Rect().GetRect();
    float f = Clamp01(fillAmount);
    if (type == ImageType::Filled && f <= 0) return;
    Vector2 mn = r.Min(), mx = r.Max();
    if (type == ImageType::Filled && f < 1) {
        if (fillMethod == FillMethod::Radial360) {
            Emit(out, r, RadialPolygon(r, fillOrigin, f, fillClockwise));
            return;
        }
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        float size = r.Size()[axis];
        // With a width of 200 and f = 0.25, origin 0 keeps the left 50 units; any other origin
        // keeps the right 50.
        if (fillOrigin == 0) mx[axis] = mn[axis] + size * f;
        else mn[axis] = mx[axis] - size * f;
    }
    Emit(out, r, {mn, {mx.x, mn.y}, mx, {mn.x, mx.y}});
}

Vector4 ProceduralImage::Shape(const engine::Rect& r) const {
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    // Emit turns away empty rectangles before calling this, so the upper bound is above zero as
    // clamp needs.
    float radius = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    // A tiny radius keeps the shape test on when only an outline is wanted.
    return {hw, hh, std::max(radius, outlineWidth > 0 ? 1e-3f : 0.0f), std::max(outlineWidth, 0.0f)};
}

}  // namespace engine
