#include "engine/core/DecimalText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

// Digits with at most one point, an optional exponent, and a leading minus:
// what from_chars reads in its general format, less infinities and NaNs.
bool PlainDecimal(std::string_view t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    bool digits = false, point = false;
    for (; i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.'); ++i) {
        if (t[i] == '.') {
            if (point) return false;
            point = true;
        } else {
            digits = true;
        }
    }
    if (!digits) return false;
    if (i == t.size()) return true;
    if (t[i] != 'e' && t[i] != 'E') return false;
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    size_t exponentStart = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    return i > exponentStart && i == t.size();
}

}  // namespace

std::optional<float> ParseDecimalFloat(std::string_view text) {
    if (!PlainDecimal(text)) return std::nullopt;
    // strtof reads the C locale's decimal point, which the game never changes.
    std::string copy(text);
    errno = 0;
    char* end = nullptr;
    float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace engine
