#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ShortList.h"
#include "game/targets/FinishCapsule.h"

namespace Tessarin {

// One row of capsules in the finish zone; every capsule of a row has the same hit points.
class FinishSlot : public engine::Component {
public:
    engine::ShortList<engine::Ref<FinishCapsule>, 3> slotList;
    int32_t slotId = 0;
    int32_t slotVal = 0;
    ENGINE_FIELDS(FinishSlot, slotList, slotId, slotVal)

    void SetDefaultSystem(int _slotVal);
};

}  // namespace Tessarin
