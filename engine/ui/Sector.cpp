#include "engine/ui/Sector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Degrees of arc per mesh step: the chords lie outside the circle and the pixel stage trims them.
constexpr float StepDegrees = 6;
}  // namespace

void Sector::CheckFields(FieldCheck& check) {
    if (!std::isfinite(sweepAngle) || sweepAngle < 0 || sweepAngle > 360) {
        check.Warn("sweepAngle", "must be 0 to 360 degrees; 360 is used");
        sweepAngle = 360;
    }
    if (!std::isfinite(innerRadius) || innerRadius < 0 || innerRadius >= 1) {
        check.Warn("innerRadius", "must be at least 0 and below 1 (a share of the radius); 0 is used");
        innerRadius = 0;
    }
    if (!std::isfinite(startAngle)) {
        check.Warn("startAngle", "must be a finite number of degrees; 0 is used");
        startAngle = 0;
    }
}

void Sector::BuildMesh(std::vector<UIVertex>& out) const {
    engine::Rect r = Rect().GetRect();
    float radius = std::min(r.width, r.height) * 0.5f;
    float sweep = std::clamp(sweepAngle, 0.0f, 360.0f);
    if (radius <= 0 || sweep <= 0) return;
    float inner = std::clamp(innerRadius, 0.0f, 0.999f) * radius;
    int steps = std::max(1, static_cast<int>(std::ceil(sweep / StepDegrees)));
    float step = glm::radians(sweep) / static_cast<float>(steps);
    // Far enough out that every chord of the outer edge stays outside the circle.
    float outer = radius / std::cos(step * 0.5f) + 1;
    Vector2 centre = r.Center();
    Color c = DrawColor();
    // The pixel stage's rounded-rectangle test with a corner radius of the whole
    // radius is the circle: it cuts the outer edge round and smooth.
    Vector4 shape{radius, radius, radius, 0};
    auto vertex = [&](float angle, float distance) {
        Vector2 local{std::cos(angle) * distance, std::sin(angle) * distance};
        UIVertex v;
        v.position = {centre.x + local.x, centre.y + local.y, 0};
        v.uv = {0.5f, 0.5f};
        v.color = c;
        v.local = local;
        v.shape = shape;
        out.push_back(v);
    };
    float a0 = glm::radians(startAngle);
    for (int i = 0; i < steps; ++i) {
        float a = a0 + step * static_cast<float>(i), b = a + step;
        vertex(a, inner);
        vertex(a, outer);
        vertex(b, outer);
        if (inner <= 0) continue;
        vertex(a, inner);
        vertex(b, outer);
        vertex(b, inner);
    }
}

}  // namespace engine
