/*
 * Stores a box as centre and half-size and derives the corners on demand, so growing, containment
 * and overlap all work from those two vectors. Touching faces count as inside or overlapping.
 */
#pragma once
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// An axis-aligned box in world space.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};  // half the size

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    // A default box is a point at the origin, so growing one keeps the origin inside; seed it with
    // SetMinMax when that is unwanted.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) {
        SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max()));
    }
    bool Contains(const Vector3& p) const {
        Vector3 mn = Min(), mx = Max();
        return p.x >= mn.x && p.y >= mn.y && p.z >= mn.z && p.x <= mx.x && p.y <= mx.y && p.z <= mx.z;
    }
    bool Intersects(const Bounds& b) const {
        Vector3 d = glm::abs(center - b.center), e = extents + b.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // The box around this box after `m` (a local-to-world matrix).
    Bounds Transformed(const Matrix4& m) const {
        Vector3 c = Vector3(m * Vector4(center, 1));
        Vector3 e{0, 0, 0};
        // Absolute columns weighted by half-size reach the farthest corner without visiting all
        // eight: a unit cube turned 45 degrees about y gets half-width 0.707 * 0.5 + 0.707 * 0.5 =
        // 0.707.
        for (int col = 0; col < 3; ++col) e += glm::abs(Vector3(m[col])) * extents[col];
        Bounds out;
        out.center = c;
        out.extents = e;
        return out;
    }
};

}  // namespace engine
