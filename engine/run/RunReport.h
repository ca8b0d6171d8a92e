#pragma once
#include <nlohmann/json.hpp>

namespace engine {

class Runtime;

// The one-line summary a run prints at its end.
namespace RunReport {
// The game's own fields (its state, level, money...) with the engine's frame
// count, seconds of game time and wall time added.
nlohmann::json Build(const Runtime& runtime, double wallMilliseconds, nlohmann::json gameFields = nlohmann::json::object());
}  // namespace RunReport

}  // namespace engine
