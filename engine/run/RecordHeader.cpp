/*
 * Writes, reads and checks the header of an input record. Reading starts from a default header,
 * makes sure the object is a record of this format with known members only, then checks the
 * version and after it the values, stopping at the first problem with an error that names it. The
 * stored state has a check of its own, which other code can run on a header that never was JSON
 * text.
 */
#include "engine/run/RecordHeader.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

namespace {
constexpr const char* Magic = "bombtrail input record";
// 2: presses and releases as an ordered list of changes, and the stored state the run began with.
constexpr int Version = 2;
constexpr int SmallestSide = 16, LargestSide = 8192;
// Has to name each member ToJson writes: one left out here would make the reader refuse this
// build's own headers as holding an unknown member.
constexpr std::string_view Members[] = {"format", "version", "seed",    "scene",
                                        "width",  "height",  "settings", "remoteConfig"};

// The member's value when it is a whole number from 0 to 2^64 − 1 (not a fraction, text or beyond 64 bits).
std::optional<uint64_t> Whole(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>();
    // The parser stores numbers without a minus sign as unsigned, but a value built in code from
    // an int is signed, so a signed one is taken when it is not negative.
    if (v.is_number_integer() && v.get<int64_t>() >= 0) return static_cast<uint64_t>(v.get<int64_t>());
    return std::nullopt;
}

// Stores the member `key` in `out` when it is a whole number from `lo` to `hi`; a missing member keeps `out`.
template <class T>
bool ReadWhole(const nlohmann::json& j, const char* key, uint64_t lo, uint64_t hi, T& out, std::string& error) {
    auto it = j.find(key);
    if (it == j.end()) return true;
    std::optional<uint64_t> v = Whole(*it);
    // The range is checked on the full 64 bits before the cast to T, so a large number cannot wrap
    // into a valid one: 4294967297 would become 1 in a 32-bit int.
    if (!v || *v < lo || *v > hi) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not " + it->dump();
        return false;
    }
    out = static_cast<T>(*v);
    return true;
}
// Stored settings: texts, whole numbers that fit 64 bits, and numbers that fit a float.
bool ReadSettings(const nlohmann::json& j, nlohmann::json& out, std::string& error) {
    if (!j.is_object()) {
        error = "\"settings\" must be an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Takes unsigned values up to 2^63 − 1, as a larger one would not survive as int64_t, and
        // floating values within float's range, so 1e39 is refused. Booleans, null, arrays and
        // nested objects match no case and fail.
        const auto& v = it.value();
        // The store keeps 64-bit integers: a record keeps them whole.
        bool fits = v.is_string() || (v.is_number_integer() && !v.is_number_unsigned()) ||
                    (v.is_number_unsigned() && v.get<uint64_t>() <= uint64_t{std::numeric_limits<int64_t>::max()}) ||
                    (v.is_number_float() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max());
        if (!fits) {
            error = "the stored setting \"" + it.key() + "\" must be a text, a 64-bit integer or a float, not " + v.dump();
            return false;
        }
    }
    // Copied only once each setting has passed, so a refused object leaves `out` as it was.
    out = j;
    return true;
}
}  // namespace

nlohmann::json ToJson(const RecordHeader& h) {
    return {{"format", Magic},  {"version", Version},       {"seed", h.seed},
            {"scene", h.scene}, {"width", h.width},         {"height", h.height},
            {"settings", h.settings}, {"remoteConfig", h.remoteConfig}};
}

bool StoredStateFits(const RecordHeader& h, std::string& error) {
    // Runs the reader's own settings check and drops the copy, so both ways in follow one rule.
    nlohmann::json ignored;
    if (!ReadSettings(h.settings, ignored, error)) return false;
    if (h.remoteConfig.is_object()) return true;
    error = "\"remoteConfig\" must be an object";
    return false;
}

bool FromJson(const nlohmann::json& j, RecordHeader& out, std::string& error) {
    out = RecordHeader{};
    if (!j.is_object()) {
        error = "the first line must be the record's header object";
        return false;
    }
    auto format = j.find("format");
    // Asked first, so some other JSON object is called not a record instead of being blamed for an
    // unknown member.
    if (format == j.end() || !format->is_string() || format->get<std::string>() != Magic) {
        error = "not a bombtrail input record";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find(std::begin(Members), std::end(Members), it.key()) == std::end(Members)) {
            error = "unknown member \"" + it.key() + "\" in the record's header";
            return false;
        }
    constexpr uint64_t mostInt = std::numeric_limits<int>::max();
    // Starts at the current version because ReadWhole keeps it when the member is missing; such a
    // header is read as the current one.
    int version = Version;
    if (!ReadWhole(j, "version", 0, mostInt, version, error)) return false;
    if (version != Version) {
        error = "record version " + std::to_string(version) + " cannot be replayed by this build (it reads version " +
                std::to_string(Version) + ")";
        return false;
    }
    if (!ReadWhole(j, "seed", 0, std::numeric_limits<uint64_t>::max(), out.seed, error) ||
        !ReadWhole(j, "scene", 0, mostInt, out.scene, error) ||
        !ReadWhole(j, "width", SmallestSide, LargestSide, out.width, error) ||
        !ReadWhole(j, "height", SmallestSide, LargestSide, out.height, error))
        return false;
    if (auto it = j.find("settings"); it != j.end() && !ReadSettings(*it, out.settings, error)) return false;
    // Taken over as it is; the check on the last line refuses anything but an object.
    if (auto it = j.find("remoteConfig"); it != j.end()) out.remoteConfig = *it;
    return StoredStateFits(out, error);
}

}  // namespace engine
