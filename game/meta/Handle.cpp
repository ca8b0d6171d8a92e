#include "game/meta/Handle.h"

#include <regex>

#include "engine/core/DecimalText.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace Tessarin::Tools::SpinWheel {

std::optional<float> Handle::MultiplierIn(const std::string& name) {
    if (name.size() > MaxNameLength) return std::nullopt;
    static const std::regex number(R"(([-+]?[0-9]*\.?[0-9]+))");
    std::smatch found;
    if (!std::regex_search(name, found, number)) return std::nullopt;
    std::string text = found[1].str();
    // The number reader takes a minus sign but no plus sign.
    if (text.front() == '+') text.erase(0, 1);
    return engine::ParseDecimalFloat(text);
}

void Handle::OnTriggerEnter2D(engine::Collider2D& other) {
    // A slice without a readable number leaves the offer as it was; the wheel names it when it is shown.
    if (std::optional<float> m = MultiplierIn(other.GetGameObject().Name())) multiplier = *m;
}

}  // namespace Tessarin::Tools::SpinWheel
