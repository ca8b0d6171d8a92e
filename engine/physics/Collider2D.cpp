/*
 * Works out where flat boxes and circles lie from their object's transform, and tests two of them
 * for overlap. Overlap2D picks the test by the shapes' types and reads both transforms afresh, so
 * no placement is kept between calls. Enabling, disabling and destroying are passed on to the
 * object's PhysicsWorld, if it has one.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

Vector2 Rotate(const Vector2& v, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An oriented rectangle: centre, unit axes and half sizes along them.
struct Box {
    Vector2 centre, axis[2];
    Vector2 half;
};

Box BoxOf(const BoxCollider2D& b) {
    float angle = b.WorldAngle();
    return Box{b.WorldCenter(), {Rotate({1, 0}, angle), Rotate({0, 1}, angle)}, b.WorldHalfSize()};
}

// Half the length the box covers along a unit axis: half sizes 3 and 4 seen at 45 degrees give (3
// + 4) * 0.707, about 4.95.
float Project(const Box& b, const Vector2& axis) {
    return b.half.x * std::fabs(glm::dot(b.axis[0], axis)) + b.half.y * std::fabs(glm::dot(b.axis[1], axis));
}

bool BoxBox(const Box& a, const Box& b) {
    Vector2 d = b.centre - a.centre;
    // Rectangles are apart exactly when a gap shows along one of these four directions; merely
    // touching counts as overlap.
    const Vector2 axes[4] = {a.axis[0], a.axis[1], b.axis[0], b.axis[1]};
    for (const Vector2& ax : axes)
        if (std::fabs(glm::dot(d, ax)) > Project(a, ax) + Project(b, ax)) return false;
    return true;
}

bool CircleBox(const Vector2& c, float r, const Box& b) {
    Vector2 d = c - b.centre;
    // In the box's own axes the nearest point is a plain clamp. A centre inside leaves no gap, so
    // it overlaps at any radius.
    Vector2 local{glm::dot(d, b.axis[0]), glm::dot(d, b.axis[1])};
    Vector2 nearest = glm::clamp(local, -b.half, b.half);
    Vector2 gap = local - nearest;
    return glm::dot(gap, gap) <= r * r;
}

}  // namespace

Vector2 Collider2D::WorldCenter() const {
    const Transform& t = GetTransform();
    Vector3 s = t.LossyScale();
    // Scaled before it is turned, so the offset follows the object's own axes; a negative scale
    // mirrors it.
    Vector2 o = Rotate(offset * Vector2(s.x, s.y), WorldAngle());
    Vector3 p = t.Position();
    return Vector2(p.x, p.y) + o;
}

float Collider2D::WorldAngle() const {
    Vector3 right = GetTransform().Rotation() * Vec3::Right;
    return std::atan2(right.y, right.x);
}

Vector2 BoxCollider2D::WorldHalfSize() const {
    Vector3 s = GetTransform().LossyScale();
    return glm::abs(size * Vector2(s.x, s.y)) * 0.5f;
}

float CircleCollider2D::WorldRadius() const {
    Vector3 s = GetTransform().LossyScale();
    // The larger scale keeps it a circle: radius 50 at scale (2, -3) gives 150.
    return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

void Collider2D::OnEnable() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->Add2D(*this);
}
void Collider2D::OnDisable() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->Remove2D(*this);
}
void Collider2D::OnDestroy() {
    if (auto* w = PhysicsWorld::Of(GetGameObject())) w->Collider2DDestroyed(*this);
}

bool Overlap2D(const Collider2D& a, const Collider2D& b) {
    auto* ba = dynamic_cast<const BoxCollider2D*>(&a);
    auto* bb = dynamic_cast<const BoxCollider2D*>(&b);
    auto* ca = dynamic_cast<const CircleCollider2D*>(&a);
    auto* cb = dynamic_cast<const CircleCollider2D*>(&b);
    if (ba && bb) return BoxBox(BoxOf(*ba), BoxOf(*bb));
    if (ca && cb) {
        Vector2 d = ca->WorldCenter() - cb->WorldCenter();
        float r = ca->WorldRadius() + cb->WorldRadius();
        return glm::dot(d, d) <= r * r;
    }
    if (ca && bb) return CircleBox(ca->WorldCenter(), ca->WorldRadius(), BoxOf(*bb));
    if (ba && cb) return CircleBox(cb->WorldCenter(), cb->WorldRadius(), BoxOf(*ba));
    return false;
}

}  // namespace engine
