#pragma once
#include <string>
#include <vector>

namespace engine {

// Loads every content file of the content folder's kinds that stand alone
// (templates, materials, data assets, sounds...), and gives one line for each
// problem: the errors that fail a load and the warnings a load only logs
// (unknown fields, values set to their nearest usable value). Folders in `skip`
// ("Scenes", "Levels") need a running game and are left to the caller.
std::vector<std::string> CheckContentFiles(const std::vector<std::string>& skip);

// The content paths ("Templates/Bombs/Bomb") of the JSON files in a content
// folder and the folders below it, sorted; links are not followed.
std::vector<std::string> ContentFilesUnder(const std::string& folder);

}  // namespace engine
