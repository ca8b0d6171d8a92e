#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "game/leveldata/LevelObject.h"

namespace Tessarin::Tools::LevelEditor {

// A level layout: the placed objects, created in list order. Made in the
// authoring menu "Level Data/New Level" (default file name "LevelData").
class LevelData : public engine::Asset {
public:
    std::vector<LevelObject> levelObjects;

    ENGINE_FIELDS(LevelData, levelObjects)
};

// A layout file that cannot be read or built. The message names the file and,
// where it applies, the entry index.
class LevelLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a layout stored as JSON ({"levelObjects": [...]}) from the content
// folder, e.g. "Levels/Level 0" (".json" is added). Returns null when there is
// no such file; throws LevelLoadError when the file is malformed.
std::shared_ptr<LevelData> LoadLevelDataFile(const std::string& contentPath);
// The same from text; `fileName` is used in error messages.
std::shared_ptr<LevelData> ParseLevelData(const std::string& text, const std::string& fileName);
// The layout as JSON text, entries in order, parameter text verbatim.
std::string WriteLevelData(const LevelData& data);

}  // namespace Tessarin::Tools::LevelEditor
