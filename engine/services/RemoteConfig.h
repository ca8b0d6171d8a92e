#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Remote configuration served from a local JSON object of keys to values:
// remote_config.json in the data folder, or the file the app names on its
// command line. Read once, on the first read. A missing file or key gives the
// caller's default; a malformed file gives every default and one warning.
namespace RemoteConfig {
// Text values as they are; numbers and booleans as their JSON text.
std::string GetString(std::string_view key, const std::string& defaultValue);
// true/false, numbers (non-zero is true) and the texts "true"/"false"/"1"/"0".
bool GetBool(std::string_view key, bool defaultValue);
bool HasKey(std::string_view key);
// Uses this file instead of the data folder's (empty path: back to the data folder).
void SetFile(const std::filesystem::path& file);
std::filesystem::path File();
// Forgets what was read; the next read loads the file again.
void Reload();
}  // namespace RemoteConfig

}  // namespace engine
