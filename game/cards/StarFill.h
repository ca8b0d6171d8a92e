#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Tessarin {

// One star of a card in the world: how full it is, 0 to 1, shown by its `fill`
// child growing from the star's left edge. Cards lie on the track, not on the
// screen, so this is the world's counterpart of a filled interface image.
class StarFill : public engine::Component {
public:
    float fillAmount = 0;
    engine::Ref<engine::Transform> fill;
    ENGINE_FIELDS(StarFill, fillAmount, fill)

    void Awake() override { SetFillAmount(fillAmount); }
    float FillAmount() const { return fillAmount; }
    // Kept within 0 to 1; anything that is not a number above 0 reads as empty.
    void SetFillAmount(float value);
};

}  // namespace Tessarin
