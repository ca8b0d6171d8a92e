#pragma once
#include <cstdint>

namespace Tessarin {

// The card kinds; lists indexed by card kind follow this order.
enum class CardUpgradeType : int32_t { POWER = 0, DISTANCE = 1, GUIDED = 2, DOUBLE = 3, SIZE = 4, Empty = 5 };

}  // namespace Tessarin
