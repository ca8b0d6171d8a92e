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

}  // namespace Tessarin::Tools::LevelEditor
