#pragma once
#include <nlohmann/json.hpp>

namespace Tessarin::Main {

// The game's part of the run report: the game state ("NoGame" in a scene without
// the core managers, whose other fields are then null), the level being played
// (0-based), the stored next level, the money, the stored high score, and the
// run's tallies.
nlohmann::json GameReport();

// True once the level being played was won (what --autoplay asks for).
bool LevelWon();

}  // namespace Tessarin::Main
