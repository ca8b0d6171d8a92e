#pragma once
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Tessarin {

// Scatters pillars at random along a strip beside the track, once per level:
// one chance per unit of length, each pillar at a random sideways offset, sunk
// a random depth into the ground and of a random girth.
class PillarGenerator : public engine::Component {
public:
    engine::AssetPtr<engine::ObjectTemplate> Pillar;
    float treshold = 0.5f;
    engine::Vector3 bounds{0, 0, 0};  // x: half-width of the strip, z: its length

    void Start() override;
    void Generate();

    ENGINE_FIELDS(PillarGenerator, Pillar, treshold, bounds)
};

}  // namespace Tessarin
