#pragma once
#include "engine/ui/Graphic.h"

namespace engine {

// A slice of the disc inscribed in the rectangle (centred, radius half the
// shorter side), from `startAngle` counter-clockwise by `sweepAngle` degrees;
// 0 degrees points right. With `innerRadius` above 0 (a share of the radius)
// it is a slice of a ring. A sweep of 360 is the whole disc or ring. The outer
// edge is cut round and smooth at the pixel stage, so the mesh itself can be coarse.
class Sector : public Graphic {
public:
    float startAngle = 0;
    float sweepAngle = 360;
    float innerRadius = 0;
    ENGINE_FIELDS_WITH_BASE(Sector, Graphic, startAngle, sweepAngle, innerRadius)

    // A sweep outside 0..360 or an inner radius outside 0..1 draws nothing sensible: both are put right.
    void CheckFields(FieldCheck& check);

    void BuildMesh(std::vector<UIVertex>& out) const override;
};

}  // namespace engine
