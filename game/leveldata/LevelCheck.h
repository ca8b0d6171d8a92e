#pragma once
#include <string>
#include <vector>

#include "game/leveldata/LevelData.h"

namespace Tessarin::Tools::LevelEditor {

// What a layout can load with but must not ship with, one line a problem,
// naming the file and the entry: a template that cannot be found, two entries
// stacked on the same spot (the same template twice, or two placed objects
// that take parameters), and a level with no finish zone.
std::vector<std::string> CheckLevelLayout(const LevelData& data, const std::string& file);

}  // namespace Tessarin::Tools::LevelEditor
