#pragma once
#include <cstdint>

namespace Tessarin::Extentions {

// A slider for a tuning field: from m_Min to m_Max in steps of m_Step. The
// editor's slider drawer reads it; the game itself does not.
struct RangeStep {
    float m_Min = 0;
    float m_Max = 100;
    float m_Step = 1;
    int32_t m_Precision = 0;
    bool m_AllowNonStepReach = true;
    bool m_IsInt = false;

    RangeStep(float min, float max, float step, bool allowNonStepReach);
    RangeStep(int min, int max, int step, bool allowNonStepReach);

    // The decimals `f` shows in its plain text form (seven significant digits), at most 7.
    static int Precision(float f);
};

}  // namespace Tessarin::Extentions
