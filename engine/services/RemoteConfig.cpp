/*
 * Serves configuration values from one JSON file, read at the first look and kept in a shared
 * state. A file that is missing, unreadable or not an object counts as an empty one, so lookups
 * fall back to the caller's default. Choosing a file or reloading drops the kept values and raises
 * the revision; the next lookup reads again.
 */
#include "engine/services/RemoteConfig.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/content/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/settings/DataFolder.h"

namespace engine::RemoteConfig {

namespace {

struct State {
    std::filesystem::path file;  // empty: the data folder's
    std::optional<nlohmann::json> values;
    uint64_t revision = 0;
};

State& Get() {
    static State s;
    return s;
}

const nlohmann::json& Values() {
    State& s = Get();
    if (s.values) return *s.values;
    // Set before the read, so a failure is remembered as no values: the file is not read again,
    // nor the warning repeated, until Reload.
    s.values = nlohmann::json::object();
    std::filesystem::path path = File();
    std::string unreadable;
    std::optional<std::string> text = RegularFile::Read(path, MostBytes, unreadable);
    if (!text) {
        // No file: every default, quietly (first run, offline).
        if (!unreadable.empty())
            Debug::LogWarning("remote config {} {}; every value takes its default", path.string(), unreadable);
        return *s.values;
    }
    JsonProblem problem;
    auto parsed = ParseJson(*text, problem);
    if (!parsed || !parsed->is_object()) {
        Debug::LogWarning("remote config {} is not a JSON object of keys and values ({}); every value takes its default",
                          path.string(), parsed ? "it is " + std::string(parsed->type_name()) : problem.Text());
        return *s.values;
    }
    s.values = std::move(*parsed);
    return *s.values;
}

const nlohmann::json* Find(std::string_view key) {
    const nlohmann::json& v = Values();
    auto it = v.find(key);
    return it == v.end() ? nullptr : &*it;
}

}  // namespace

std::string GetString(std::string_view key, const std::string& defaultValue) {
    const nlohmann::json* v = Find(key);
    // A null value gives the default here, although HasKey is true for it.
    if (!v || v->is_null()) return defaultValue;
    if (v->is_string()) return v->get<std::string>();
    // Gives the JSON spelling: 3 becomes "3" and true becomes "true".
    if (v->is_number() || v->is_boolean()) return v->dump();
    return defaultValue;
}

bool GetBool(std::string_view key, bool defaultValue) {
    const nlohmann::json* v = Find(key);
    if (!v) return defaultValue;
    if (v->is_boolean()) return v->get<bool>();
    // Any number but 0 is true, so 0.5 is as well.
    if (v->is_number()) return v->get<double>() != 0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        if (s == "true" || s == "True" || s == "1") return true;
        if (s == "false" || s == "False" || s == "0") return false;
    }
    // Reached by null, arrays, objects and other texts, such as "yes" or "TRUE".
    return defaultValue;
}

bool HasKey(std::string_view key) { return Find(key) != nullptr; }

// The reference is good only until the next Reload or SetFile, which destroy the object behind it.
const nlohmann::json& All() { return Values(); }

void SetFile(const std::filesystem::path& file) {
    Get().file = file;
    Reload();
}

std::filesystem::path File() {
    const State& s = Get();
    // The data folder is asked on each call, so this path follows a change of folder, while values
    // already read stay until Reload.
    return s.file.empty() ? DataFolder::Path() / "remote_config.json" : s.file;
}

void Reload() {
    Get().values.reset();
    ++Get().revision;
}

uint64_t Revision() { return Get().revision; }

}  // namespace engine::RemoteConfig
