#pragma once
#include <cstdint>

#include "engine/core/EnumRange.h"

namespace Tessarin::Gameplay::Gate {

// What a gate gives the runner who passes through it.
enum class PowerType : int32_t {
    FIRERATE = 0,   // more frequent launches
    RANGE = 1,      // longer throws
    DOUBLEHAND = 2, // nothing: its texts stay as set and the runner passes it by
};
ENGINE_ENUM_RANGE(PowerType, FIRERATE, DOUBLEHAND)

// The gate's class, carried in its parameters; nothing in the gate depends on it.
enum class GateType : int32_t { BASIC = 0, MID = 1, HIGH = 2 };
ENGINE_ENUM_RANGE(GateType, BASIC, HIGH)

}  // namespace Tessarin::Gameplay::Gate
