/*
 * Decides where stored data lives and lets its users notice when that changes. Path() works the
 * answer out on each call from the override or the environment, while Set and Clear change the
 * override and bump the generation that Settings::Store compares with its own.
 */
#include "engine/settings/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::DataFolder {

namespace {
std::optional<std::filesystem::path>& Override() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}
uint64_t generation = 1;

// A variable set to an empty text counts as unset, so the next choice is tried.
const char* NonEmptyEnv(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}
}  // namespace

std::filesystem::path Path() {
    if (Override()) return *Override();
    if (const char* dir = NonEmptyEnv("BOMBTRAIL_DATA_DIR")) return dir;
    if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return std::filesystem::path(xdg) / "bombtrail";
    if (const char* home = NonEmptyEnv("HOME")) return std::filesystem::path(home) / ".local" / "share" / "bombtrail";
    // Last resort, when none of the variables is set: a folder under the working directory.
    return std::filesystem::current_path() / "bombtrail-data";
}

std::filesystem::path Ensure() {
    std::filesystem::path p = Path();
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    if (ec) Debug::LogError("cannot create the data folder {}: {}", p.string(), ec.message());
    return p;
}

void Set(const std::filesystem::path& folder) {
    Override() = folder;
    ++generation;
}

void Clear() {
    Override().reset();
    ++generation;
}

uint64_t Generation() { return generation; }

}  // namespace engine::DataFolder
