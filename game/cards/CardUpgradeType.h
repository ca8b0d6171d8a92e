#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>

namespace Tessarin {

// The card kinds; lists indexed by card kind follow this order.
enum class CardUpgradeType : int32_t { POWER = 0, DISTANCE = 1, GUIDED = 2, DOUBLE = 3, SIZE = 4, Empty = 5 };
ENGINE_ENUM_RANGE(CardUpgradeType, POWER, Empty)

}  // namespace Tessarin
