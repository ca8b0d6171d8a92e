/*
 * Hands one hit-point value to the capsules of a row.
 */
#include "game/targets/FinishSlot.h"

namespace Tessarin {

void FinishSlot::SetDefaultSystem(int _slotVal) {
    slotVal = _slotVal;
    for (auto& capsule : slotList) capsule->SetDefaults(slotVal);
}

}  // namespace Tessarin
