#pragma once
#include "engine/core/EnumRange.h"
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class PathKind : int { CatmullRom = 0, BSpline = 1, Bezier = 2, Linear = 3 };
ENGINE_ENUM_RANGE(PathKind, CatmullRom, Linear)

// One control point, in the path's local space.
struct PathPoint {
    int type = 0;  // 0 smooth mirrored, 1 broken, 2 smooth free (how an editor moves the tangents)
    Vector3 position{0, 0, 0};
    Color color = Color::White();
    Vector3 normal{0, 1, 0};
    float size = 1;
    Vector3 tangent{0, 0, 0};   // incoming Bézier handle (a position)
    Vector3 tangent2{0, 0, 0};  // outgoing Bézier handle (a position)
    ENGINE_FIELDS(PathPoint, type, position, color, normal, size, tangent, tangent2)
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};

struct PathSample {
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1};  // unit tangent, towards increasing percent
    Vector3 normal{0, 1, 0};
    float size = 1;
    Color color = Color::White();
    double percent = 0;
};

// A curve through (or, for a B-spline, near) its control points. A percent
// runs 0..1 evenly over the segments between points; distances are measured
// along the curve in world units (the object's scale taken as uniform, from x).
class Path : public Component {
public:
    PathKind kind = PathKind::CatmullRom;
    bool closed = false;
    std::vector<PathPoint> points;
    int samplesPerSegment = 16;
    ENGINE_FIELDS(Path, kind, closed, points, samplesPerSegment)

    void SetPoints(std::vector<PathPoint> localPoints) { points = std::move(localPoints); }
    void SetKind(PathKind k) { kind = k; }

    int SegmentCount() const;
    PathSample Evaluate(double percent) const;       // world space
    PathSample EvaluateLocal(double percent) const;  // the path's own space
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }

    float Length() const;
    float DistanceAtPercent(double percent) const;
    double PercentAtDistance(float distance) const;
    PathSample EvaluateAtDistance(float distance) const { return Evaluate(PercentAtDistance(distance)); }

private:
    Vector3 LocalPosition(double percent) const;
    void EnsureTable() const;
    size_t Signature() const;

    mutable std::vector<float> table;  // local distance at each sample
    mutable size_t tableSignature = 0;
};

}  // namespace engine
