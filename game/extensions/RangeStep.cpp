#include "game/extensions/RangeStep.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

namespace Tessarin::Extentions {

RangeStep::RangeStep(float min, float max, float step, bool allowNonStepReach)
    : m_Min(min), m_Max(max), m_Step(step), m_Precision(Precision(step)), m_AllowNonStepReach(allowNonStepReach) {}

RangeStep::RangeStep(int min, int max, int step, bool allowNonStepReach)
    : m_Min(static_cast<float>(min)),
      m_Max(static_cast<float>(max)),
      m_Step(static_cast<float>(step)),
      m_AllowNonStepReach(allowNonStepReach),
      m_IsInt(true) {}

int RangeStep::Precision(float f) {
    std::string text = fmt::format("{:.7g}", f);
    size_t exponent = text.find_first_of("eE");
    std::string mantissa = text.substr(0, exponent);
    size_t point = mantissa.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    // Written with an exponent ("1.5e-07"), the number has as many more
    // decimals as the exponent is below zero (and fewer above).
    if (exponent != std::string::npos) decimals -= std::stoi(text.substr(exponent + 1));
    return std::clamp(decimals, 0, 7);
}

}  // namespace Tessarin::Extentions
