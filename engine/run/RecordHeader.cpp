/*
 * Writes the header of an input record and reads it back strictly. Reading checks the format, then
 * for unknown members, then the version, and only then stores the values, each within its range.
 * Members other than the format may be missing and then keep their defaults.
 */
#include "engine/run/RecordHeader.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

namespace {
constexpr const char* Magic = "bombtrail input record";
constexpr int Version = 1;
constexpr int SmallestSide = 16, LargestSide = 8192;
// Each key ToJson writes must stand here too, or FromJson would refuse the header it wrote.
constexpr std::string_view Members[] = {"format", "version", "seed", "scene", "width", "height"};

// The member's value when it is a whole number from 0 to 2^64 − 1 (not a fraction, text or beyond 64 bits).
std::optional<uint64_t> Whole(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    // The sign is checked before the cast, which would turn -1 into 2^64 − 1.
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return static_cast<uint64_t>(v.get<int64_t>());
    return std::nullopt;
}

// Stores the member `key` in `out` when it is a whole number from `lo` to `hi`; a missing member keeps `out`.
template <class T>
bool ReadWhole(const nlohmann::json& j, const char* key, uint64_t lo, uint64_t hi, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    std::optional<uint64_t> v = Whole(*it);
    if (!v || *v < lo || *v > hi) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not " + it->dump();
        return false;
    }
    // The cast keeps the value only if hi fits T, so a caller must choose hi for its field's type.
    out = static_cast<T>(*v);
    return true;
}
}  // namespace

nlohmann::json ToJson(const RecordHeader& h) {
    return {{"format", Magic}, {"version", Version}, {"seed", h.seed},
            {"scene", h.scene}, {"width", h.width},  {"height", h.height}};
}

bool FromJson(const nlohmann::json& j, RecordHeader& out, std::string& error) {
    // Starting from defaults keeps values of an earlier header from showing through where a member
    // is missing.
    out = RecordHeader{};
    if (!j.is_object()) {
        error = "the first line must be the record's header object";
        return false;
    }
    auto format = j.find("format");
    if (format == j.end() || !format->is_string() || format->get<std::string>() != Magic) {
        error = "not a bombtrail input record";
        return false;
    }
    // A misspelt key is thus an error and does not quietly leave its field at the default.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(Members), std::end(Members), it.key()) == std::end(Members)) {
            error = "unknown member \"" + it.key() + "\" in the record's header";
            return false;
        }
    constexpr uint64_t mostInt = std::numeric_limits<int>::max();
    // Filled in beforehand, so a header without a version is read as the current one.
    int version = Version;
    if (!ReadWhole(j, "version", 0, mostInt, version, error)) return false;
    if (version != Version) {
        error = "record version " + std::to_string(version) + " cannot be replayed by this build (it reads version " +
                std::to_string(Version) + ")";
        return false;
    }
    // Reading stops at the first bad member, with error naming it; the members before it are
    // already stored in out.
    return ReadWhole(j, "seed", 0, std::numeric_limits<uint64_t>::max(), out.seed, error) &&
           ReadWhole(j, "scene", 0, mostInt, out.scene, error) &&
           ReadWhole(j, "width", SmallestSide, LargestSide, out.width, error) &&
           ReadWhole(j, "height", SmallestSide, LargestSide, out.height, error);
}

}  // namespace engine
