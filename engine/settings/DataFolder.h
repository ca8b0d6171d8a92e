#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// Where the game keeps what it stores between runs (settings, analytics,
// remote configuration). In order of precedence: the folder the app was given
// with --data-dir (Set), the BOMBTRAIL_DATA_DIR environment variable,
// $XDG_DATA_HOME/bombtrail, ~/.local/share/bombtrail.
namespace DataFolder {
std::filesystem::path Path();
// The folder, created when missing; the error is logged and the path still returned.
std::filesystem::path Ensure();
void Set(const std::filesystem::path& folder);
// Back to the environment's choice.
void Clear();
// Bumped on every Set/Clear, so stores opened in the old folder can reopen.
uint64_t Generation();
}  // namespace DataFolder

}  // namespace engine
