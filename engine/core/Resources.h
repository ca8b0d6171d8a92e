#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Files under the content folder, named by paths like "Levels/Level 3".
namespace Resources {
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();
// The file for `path` + `extension`, or none when the path is unsafe (absolute,
// with "..", a backslash or a control character) or when no such file exists.
// A resolved path can never leave the content folder.
std::optional<std::filesystem::path> Resolve(const std::string& path, const std::string& extension = "");
// Why Resolve refused a path, or empty when the path is acceptable.
std::string CheckPath(const std::string& path);
// The names of the files directly in a content folder ("" is the content
// folder itself), sorted; empty when the folder is missing or its path unsafe.
std::vector<std::string> FileNames(const std::string& folder);
std::optional<std::string> ReadText(const std::string& path, const std::string& extension = "");
}  // namespace Resources

}  // namespace engine
