#pragma once
#include <string>
#include <vector>

#include "game/leveldata/LevelData.h"

namespace Tessarin::Tools::LevelEditor {

// What a layout can load with but must not ship with, one line a problem,
// naming the file and the entry: a template that cannot be found, two entries
// stacked on the same spot (the same template twice, or two placed objects
// that take parameters), and what MissingForPlay finds.
std::vector<std::string> CheckLevelLayout(const LevelData& data, const std::string& file);

// What a level the game plays needs to be finished, one line a missing part,
// naming the file: entries at all, a rig (an active entry whose template has the
// PlayerController) and a finish zone (one with the HighScoreHandler). Without
// them the level starts and can never be left. Empty when nothing is missing.
std::vector<std::string> MissingForPlay(const LevelData& data, const std::string& file);

// Targets (containers and enemies) crowded so close that the physics cannot
// keep up: shipped levels have 2 in any 10 units of track; hundreds on top of
// each other take seconds a frame. More than this many in a stretch that long
// is refused.
constexpr float TargetStretch = 10;  // units along the track
constexpr size_t MostTargetsInAStretch = 32;
// "" when no stretch is too crowded, else the problem, naming the file and the first entry of the stretch.
std::string TooCrowded(const LevelData& data, const std::string& file);

}  // namespace Tessarin::Tools::LevelEditor
