#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>

namespace Tessarin {

// The card kinds; lists indexed by card kind follow this order.
enum class CardUpgradeType : int32_t { POWER = 0, DISTANCE = 1, GUIDED = 2, DOUBLE = 3, SIZE = 4, Empty = 5 };
ENGINE_ENUM_RANGE(CardUpgradeType, POWER, Empty)

// "POWER", "DISTANCE", ... "Empty": the kind's name as the game writes it.
inline const char* CardUpgradeTypeName(CardUpgradeType t) {
    static constexpr const char* names[] = {"POWER", "DISTANCE", "GUIDED", "DOUBLE", "SIZE", "Empty"};
    auto i = static_cast<int32_t>(t);
    return i >= 0 && i <= 5 ? names[i] : "Empty";
}

}  // namespace Tessarin
