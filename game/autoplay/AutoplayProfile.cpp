#include "game/autoplay/AutoplayProfile.h"

namespace Tessarin {

AutoplayProfile AutoplayProfile::Expert() { return {}; }

AutoplayProfile AutoplayProfile::Person() {
    AutoplayProfile p;
    p.name = "person";
    // A quick but human reaction to what comes into view.
    p.reactionSeconds = 0.3f;
    // About a third of a runner's width off the line it means to take.
    p.steeringError = 0.35f;
    p.wheelAtRandom = true;
    return p;
}

std::optional<AutoplayProfile> AutoplayProfile::Named(std::string_view name) {
    if (name == "expert") return Expert();
    if (name == "person") return Person();
    return std::nullopt;
}

const char* AutoplayProfile::Names() { return "expert, person"; }

}  // namespace Tessarin
