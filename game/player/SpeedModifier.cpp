#include "game/player/SpeedModifier.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Tessarin {

std::string SpeedModifier::SaveParameters() {
    nlohmann::json j;
    j["Multiplier"] = Data.Multiplier;
    return j.dump(4);
}

void SpeedModifier::LoadParameters(const std::string& json) {
    if (json.empty()) return;
    nlohmann::json j = nlohmann::json::parse(json);  // throws with the position of the fault
    if (!j.is_object()) throw std::invalid_argument("speed pad parameters must be a JSON object");
    auto it = j.find("Multiplier");
    if (it == j.end()) return;
    if (!it->is_number()) throw std::invalid_argument("speed pad \"Multiplier\" must be a number");
    Data.Multiplier = it->get<float>();
}

void SpeedModifier::Start() {}

}  // namespace Tessarin
