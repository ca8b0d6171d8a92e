#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "game/leveldata/LevelObject.h"

namespace Tessarin::Tools::LevelEditor {

// A level layout: the placed objects, created in list order. Made in the
// authoring menu "Level Data/New Level" (default file name "LevelData"); stored
// as a content file {"type": "LevelData", "fields": {"levelObjects": [...]}}.
class LevelData : public engine::Asset {
public:
    std::vector<LevelObject> levelObjects;
    // What the level is called where a player or a level designer sees it (the run report, the balance table).
    std::string levelName;

    ENGINE_FIELDS(LevelData, levelObjects, levelName)
};

// A layout that cannot be read or built. The message names the file and, for a
// placed object, the entry index.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The layout at a content path such as "Levels/Level 0". Null when no such file
// exists; throws LevelLoadError when the file is there but broken.
std::shared_ptr<LevelData> LoadLevelDataFile(const std::string& contentPath);
// The layout as the text of its content file, entries in order, parameter text verbatim.
std::string WriteLevelData(const LevelData& data);

}  // namespace Tessarin::Tools::LevelEditor
