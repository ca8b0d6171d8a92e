#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The float a whole piece of text spells in plain decimal notation ("2.5",
// "-1", "1e3"), or none when any of it is something else (a sign "+", spaces,
// hex, "inf"). The same on every platform and in every locale: the browser's
// C++ library has no floating-point from_chars.
std::optional<float> ParseDecimalFloat(std::string_view text);

}  // namespace engine
