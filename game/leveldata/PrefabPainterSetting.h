#pragma once
#include <map>
#include <string>

#include "engine/content/Asset.h"

namespace Tessarin::Tools::LevelEditor {

// Authoring settings of the placement tool ("Editor Settings/Painter Setting",
// default file name "Prefab Painter"); the game never reads it.
class PrefabPainterSetting : public engine::Asset {
public:
    std::map<std::string, std::string> Folders;
    std::string templateFolder;

    ENGINE_FIELDS(PrefabPainterSetting, Folders, templateFolder)
};

}  // namespace Tessarin::Tools::LevelEditor
