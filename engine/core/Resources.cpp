/*
 * Turns content paths into files under one root folder and reads them. A path first passes the
 * text checks in CheckPath, then Resolve follows links on disk and confirms that the result is
 * still under the root. ReadText goes through Resolve, while FileNames applies only the text
 * checks before listing a folder.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine::Resources {

namespace {
std::filesystem::path& RootPath() {
    static std::filesystem::path root = BOMBTRAIL_CONTENT_DIR;
    return root;
}
}  // namespace

void SetRoot(const std::filesystem::path& root) { RootPath() = root; }
const std::filesystem::path& Root() { return RootPath(); }

std::string CheckPath(const std::string& path) {
    if (path.empty()) return "empty path";
    if (path.front() == '/') return "absolute path";
    // Unsigned matters here: where char is signed, UTF-8 bytes from 0x80 up would be negative and
    // count as control characters.
    for (unsigned char ch : path) {
        if (ch < 0x20) return "control character in path";
        if (ch == '\\') return "backslash in path";
    }
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        // Only a whole segment is refused, so "a..b" passes and "a/../b" does not.
        if (part == "..") return "path leaves the content folder";
        if (part.empty()) return "empty path segment";
    }
    return "";
}

std::optional<std::filesystem::path> Resolve(const std::string& path, const std::string& extension) {
    if (!CheckPath(path).empty()) return std::nullopt;
    std::error_code ec;
    auto root = std::filesystem::weakly_canonical(Root(), ec);
    if (ec) return std::nullopt;
    auto full = std::filesystem::weakly_canonical(root / (path + extension), ec);
    if (ec) return std::nullopt;
    // Symbolic links inside the folder must not lead out of it either.
    auto rel = full.lexically_relative(root);
    // The comparison goes by path component, not by text prefix. With root /data/content, the file
    // /data/content2/a becomes ../content2/a and is refused.
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    if (!std::filesystem::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

std::vector<std::string> FileNames(const std::string& folder) {
    std::vector<std::string> names;
    if (!folder.empty() && !CheckPath(folder).empty()) return names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Root() / folder, ec))
        if (entry.is_regular_file(ec)) names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> ReadText(const std::string& path, const std::string& extension) {
    auto file = Resolve(path, extension);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    // An empty file yields an empty string, which callers can tell apart from nullopt for a file
    // that did not open.
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine::Resources
