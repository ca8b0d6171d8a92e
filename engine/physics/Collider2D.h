#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A flat collider for user-interface elements, in screen pixels: it sits at its
// object's world x, y (an overlay element's world position is its pixel
// position) and turns with the object's rotation about z. Only overlaps are
// reported (OnTriggerEnter2D / Stay2D / Exit2D), for pairs where at least one
// side is a trigger, at every physics step.
class Collider2D : public Component {
public:
    bool isTrigger = true;
    Vector2 offset{0, 0};
    ENGINE_FIELDS(Collider2D, isTrigger, offset)

    Vector2 WorldCenter() const;
    float WorldAngle() const;  // radians, about z

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{100, 100};
    ENGINE_FIELDS_WITH_BASE(BoxCollider2D, Collider2D, size)
    Vector2 WorldHalfSize() const;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 50;
    ENGINE_FIELDS_WITH_BASE(CircleCollider2D, Collider2D, radius)
    float WorldRadius() const;
};

// Whether two flat colliders overlap now.
bool Overlap2D(const Collider2D& a, const Collider2D& b);

}  // namespace engine
