#include "game/cards/StarFill.h"

#include <algorithm>

namespace Tessarin {

void StarFill::SetFillAmount(float value) {
    fillAmount = value > 0 ? std::min(value, 1.0f) : 0.0f;
    if (!fill) return;
    // The fill child is a unit-wide bar in the star's space; a sliver stays so an empty star is not degenerate.
    float w = std::max(fillAmount, 0.001f);
    fill->SetLocalScale({w, fill->LocalScale().y, fill->LocalScale().z});
    fill->SetLocalPosition({(w - 1) * 0.5f, fill->LocalPosition().y, fill->LocalPosition().z});
}

}  // namespace Tessarin
