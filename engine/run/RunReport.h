#pragma once
#include <cstdint>
#include <functional>

#include <nlohmann/json.hpp>

namespace engine {

class Runtime;

// The one-line summary a headless run prints at its end.
namespace RunReport {
// The game adds its own fields (level, game state, money...).
void SetGameFields(std::function<void(nlohmann::json&)> fill);
nlohmann::json Build(const Runtime& runtime, double wallMilliseconds);
}  // namespace RunReport

// Where the game keeps its settings, analytics and remote configuration files.
namespace AppPaths {
const std::string& DataDir();
void SetDataDir(std::string dir);
}  // namespace AppPaths

}  // namespace engine
