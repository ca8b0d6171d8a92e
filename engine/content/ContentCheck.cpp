/*
 * Walks the content folder for JSON files, loads them through Assets and gathers what goes wrong
 * as a flat list of messages. The sorted walk supplies the paths, skipped folders are dropped, and
 * the rest are loaded one by one, so problems come out in path order.
 */
#include "engine/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Deeper than any content tree; a link loop or a runaway folder stops here.
constexpr int MostDepth = 16;

// The added slash makes "Scenes" skip "Scenes/Menu" but not "ScenesOld/Menu".
bool Skipped(const std::string& path, const std::vector<std::string>& skip) {
    return std::any_of(skip.begin(), skip.end(),
                       [&](const std::string& folder) { return path.starts_with(folder + "/"); });
}

void Load(const std::string& path, std::vector<std::string>& problems) {
    // Must exist before the load starts, since the warnings are read back from its entries.
    LogCapture log;
    bool loaded = path.starts_with("Templates/") ? static_cast<bool>(Assets::LoadTemplate(path))
                                                  : static_cast<bool>(Assets::LoadAsset(path));
    for (const auto& e : log.Entries())
        if (e.level >= LogLevel::Warning) problems.push_back(e.message);
    if (!loaded) problems.push_back(Assets::LastError());
}

}  // namespace

std::vector<std::string> ContentFilesUnder(const std::string& folder) {
    std::vector<std::string> paths;
    const fs::path root = Resources::Root();
    std::error_code ec;
    fs::recursive_directory_iterator it(root / folder, fs::directory_options::skip_permission_denied, ec), end;
    // An error in the walk ends the loop but keeps the paths found so far; a missing folder gives
    // an empty list.
    for (; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= MostDepth) it.disable_recursion_pending();
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        // "<root>/Templates/Bombs/Bomb.json" becomes "Templates/Bombs/Bomb", the form the loaders
        // take.
        std::string path = it->path().lexically_relative(root).replace_extension().generic_string();
        if (Resources::CheckPath(path).empty()) paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::vector<std::string> CheckContentFiles(const std::vector<std::string>& skip) {
    std::vector<std::string> problems;
    for (const std::string& path : ContentFilesUnder(""))
        if (!Skipped(path, skip)) Load(path, problems);
    return problems;
}

}  // namespace engine
