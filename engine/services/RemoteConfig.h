#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Remote configuration served from a local JSON object of keys to values:
// remote_config.json in the data folder, or the file the app names on its
// command line. Read once, on the first read. A missing file or key gives the
// caller's default; a malformed file, one that is no regular file (a FIFO, a
// device) or one larger than MostBytes gives every default and one warning.
namespace RemoteConfig {
// Text values as they are; numbers and booleans as their JSON text.
std::string GetString(std::string_view key, const std::string& defaultValue);
// true/false, numbers (non-zero is true) and the texts "true"/"false"/"1"/"0".
bool GetBool(std::string_view key, bool defaultValue);
bool HasKey(std::string_view key);
// Every value read, as the object of the file (empty when it gave every default).
const nlohmann::json& All();
// The most of the file that is read: a list of a million prices fits many
// times over; a larger file is refused (every default, one warning).
constexpr size_t MostBytes = size_t{64} << 20;
// Uses this file instead of the data folder's (empty path: back to the data folder).
void SetFile(const std::filesystem::path& file);
std::filesystem::path File();
// Forgets what was read; the next read loads the file again.
void Reload();
// Goes up with every Reload (and SetFile): values derived from the ones read
// before stay good while it is unchanged.
uint64_t Revision();
}  // namespace RemoteConfig

}  // namespace engine
