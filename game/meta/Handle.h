#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace Tessarin::Tools::SpinWheel {

// The wheel's fixed pointer. It carries a 2D trigger; each slice of the wheel
// that enters it sets the multiplier to the number in the slice's name, so the
// multiplier is that of the last slice that passed under the pointer.
class Handle : public engine::Component {
public:
    float multiplier = 1;

    void OnTriggerEnter2D(engine::Collider2D& other) override;

    // The first number in a slice's name, by the pattern ([-+]?[0-9]*\.?[0-9]+):
    // "x2.5" is 2.5, "-1" is -1, "2x3" is 2. Nothing for a name without one, a
    // number no float holds, or a name longer than MaxNameLength.
    static std::optional<float> MultiplierIn(const std::string& name);
    // Longer names are refused rather than searched (a slice's name is a few characters).
    static constexpr size_t MaxNameLength = 200;
};

}  // namespace Tessarin::Tools::SpinWheel
