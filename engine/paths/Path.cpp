/*
 * Evaluates a curve by percent and converts between percent and distance. LocalPosition finds the
 * segment and blends the control points around it; EvaluateLocal adds direction, normal, size and
 * colour, and Evaluate takes the sample to world space. Distances come from a table of cumulative
 * local lengths, which EnsureTable rebuilds when Signature shows that the curve changed. Const
 * methods fill that table, so concurrent distance queries on one path need outside locking.
 */
#include "engine/paths/Path.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

Vector3 CatmullRom(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    // At t = 0 this gives p1 and at t = 1 it gives p2, so the curve passes through its points; p0
    // and p3 only shape the bend.
    return 0.5f * (2.0f * p1 + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

Vector3 BSpline(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3, float t) {
    float t2 = t * t, t3 = t2 * t, u = 1 - t;
    // The four weights add up to 6 before the division. At t = 0 the result is (p0 + 4 p1 + p2) /
    // 6, which is why this curve passes near its points rather than through them.
    return (u * u * u * p0 + (3 * t3 - 6 * t2 + 4) * p1 + (-3 * t3 + 3 * t2 + 3 * t + 1) * p2 + t3 * p3) / 6.0f;
}

Vector3 Bezier(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

}  // namespace

int Path::SegmentCount() const {
    int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    // A closed path has one more segment, from the last point back to the first: four points make
    // 4 segments closed and 3 open.
    return closed ? n : n - 1;
}

Vector3 Path::LocalPosition(double percent) const {
    int n = static_cast<int>(points.size());
    if (n == 0) return {0, 0, 0};
    int segs = SegmentCount();
    if (segs == 0) return points[0].position;
    double x = std::clamp(percent, 0.0, 1.0) * segs;
    // With 2 segments, percent 0.75 gives x = 1.5: segment 1 at t = 0.5. Percent 1 gives x = 2,
    // and the limit keeps it on segment 1 with t = 1 instead of starting a segment that does not
    // exist.
    int i = std::min(static_cast<int>(x), segs - 1);
    float t = static_cast<float>(x - i);
    auto at = [&](int k) -> const PathPoint& {
        // Adding n handles the negative remainder: for k = -1 and n = 4, the result is 3, the last
        // point. An open path repeats its end points instead, so the first and last segments still
        // have four points to blend.
        if (closed) return points[static_cast<size_t>(((k % n) + n) % n)];
        return points[static_cast<size_t>(std::clamp(k, 0, n - 1))];
    };
    const PathPoint& a = at(i);
    const PathPoint& b = at(i + 1);
    switch (kind) {
        case PathKind::Linear: return a.position + (b.position - a.position) * t;
        case PathKind::Bezier: return Bezier(a.position, a.tangent2, b.tangent, b.position, t);
        case PathKind::BSpline: return BSpline(at(i - 1).position, a.position, b.position, at(i + 2).position, t);
        case PathKind::CatmullRom: break;
    }
    return CatmullRom(at(i - 1).position, a.position, b.position, at(i + 2).position, t);
}

PathSample Path::EvaluateLocal(double percent) const {
    PathSample s;
    percent = std::clamp(percent, 0.0, 1.0);
    s.percent = percent;
    s.position = LocalPosition(percent);
    int segs = SegmentCount();
    if (segs == 0) {
        if (!points.empty()) {
            s.normal = points[0].normal;
            s.size = points[0].size;
            s.color = points[0].color;
        }
        return s;
    }
    double h = 1e-4;
    // The direction is a difference across a small step on both sides; at either end the clamping
    // makes it one-sided. If the two positions coincide, the sample keeps its default direction,
    // as normalizing a zero vector would give NaN.
    Vector3 d = LocalPosition(std::min(percent + h, 1.0)) - LocalPosition(std::max(percent - h, 0.0));
    if (glm::length(d) > 1e-9f) s.direction = glm::normalize(d);
    int n = static_cast<int>(points.size());
    double x = percent * segs;
    int i = std::min(static_cast<int>(x), segs - 1);
    float t = static_cast<float>(x - i);
    const PathPoint& a = points[static_cast<size_t>(i)];
    // The remainder matters only on a closed path's last segment, which blends back to point 0.
    const PathPoint& b = points[static_cast<size_t>((i + 1) % n)];
    Vector3 normal = a.normal + (b.normal - a.normal) * t;
    // Opposite normals cancel out halfway between two points; the default normal then stays.
    if (glm::length(normal) > 1e-9f) s.normal = glm::normalize(normal);
    s.size = a.size + (b.size - a.size) * t;
    s.color = Color::Lerp(a.color, b.color, t);
    return s;
}

PathSample Path::Evaluate(double percent) const {
    PathSample s = EvaluateLocal(percent);
    const Transform& tr = GetTransform();
    s.position = tr.TransformPoint(s.position);
    s.direction = glm::normalize(tr.TransformDirection(s.direction));
    s.normal = glm::normalize(tr.TransformDirection(s.normal));
    return s;
}

size_t Path::Signature() const {
    // Covers what the table depends on: the kind, closure, sampling and point positions and
    // handles. Normals, sizes and colours do not affect length, so they are left out. A new field
    // that bends the curve must be added here, or distances go stale.
    size_t h = std::hash<int>()(static_cast<int>(kind)) ^ (closed ? 0x9e3779b9u : 0) ^
               (static_cast<size_t>(samplesPerSegment) << 8) ^ (points.size() << 20);
    auto mix = [&h](float v) { h = h * 1099511628211ull ^ std::hash<float>()(v); };
    for (const PathPoint& p : points)
        for (const Vector3* v : {&p.position, &p.tangent, &p.tangent2})
            for (int k = 0; k < 3; ++k) mix((*v)[k]);
    return h;
}

void Path::EnsureTable() const {
    size_t sig = Signature();
    if (sig == tableSignature && !table.empty()) return;
    tableSignature = sig;
    int segs = SegmentCount();
    int per = std::max(samplesPerSegment, 1);
    int samples = std::max(segs * per, 1);
    // One entry more than there are samples, so there are at least two and back() is valid even
    // for an empty path, whose length is 0. Three open points at 16 samples per segment make 33
    // entries.
    table.assign(static_cast<size_t>(samples) + 1, 0.0f);
    Vector3 prev = LocalPosition(0);
    for (int k = 1; k <= samples; ++k) {
        Vector3 p = LocalPosition(static_cast<double>(k) / samples);
        table[static_cast<size_t>(k)] = table[static_cast<size_t>(k - 1)] + glm::length(p - prev);
        prev = p;
    }
}

namespace {
float ScaleOf(const Transform& t) { return std::fabs(t.LossyScale().x); }
}  // namespace

float Path::Length() const {
    EnsureTable();
    // The table stays in local units, so rescaling the object needs no rebuild.
    return table.back() * ScaleOf(GetTransform());
}

float Path::DistanceAtPercent(double percent) const {
    EnsureTable();
    double x = std::clamp(percent, 0.0, 1.0) * static_cast<double>(table.size() - 1);
    size_t i = std::min(static_cast<size_t>(x), table.size() - 1);
    // At percent 1, i is already the last entry; j then equals i and nothing past the end is read.
    size_t j = std::min(i + 1, table.size() - 1);
    float t = static_cast<float>(x - static_cast<double>(i));
    return (table[i] + (table[j] - table[i]) * t) * ScaleOf(GetTransform());
}

double Path::PercentAtDistance(float distance) const {
    EnsureTable();
    float scale = ScaleOf(GetTransform());
    float d = scale > 0 ? distance / scale : 0;
    if (table.size() < 2 || table.back() <= 0) return 0;
    d = std::clamp(d, 0.0f, table.back());
    // Finds the first entry not below d, then interpolates from the one before it. With a table of
    // 0, 2, 6 and d = 3, j is 2 and t is 0.25, so the percent is 1.25 / 2 = 0.625.
    auto it = std::lower_bound(table.begin(), table.end(), d);
    size_t j = static_cast<size_t>(it - table.begin());
    if (j == 0) return 0;
    size_t i = j - 1;
    float span = table[j] - table[i];
    double t = span > 0 ? (d - table[i]) / span : 0;
    return (static_cast<double>(i) + t) / static_cast<double>(table.size() - 1);
}

}  // namespace engine
