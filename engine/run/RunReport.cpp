/*
 * Adds the engine's timing figures to the game's own JSON fields, replacing fields of the same
 * name.
 */
#include "engine/run/RunReport.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

namespace RunReport {
nlohmann::json Build(const Runtime& runtime, double wallMs, nlohmann::json j) {
    if (!j.is_object()) j = nlohmann::json::object();
    j["frames"] = runtime.Time().frameCount;
    // Three decimals: 12.34567 becomes 12.346.
    j["seconds"] = std::round(runtime.Time().time * 1000.0) / 1000.0;
    j["wallMs"] = std::round(wallMs * 10.0) / 10.0;
    return j;
}
}  // namespace RunReport

}  // namespace engine
