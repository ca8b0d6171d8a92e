/*
 * Reports level events: each call logs a readable line, then appends a JSON object with event,
 * level and UTC time as one line to the analytics file. A failed append is logged as an error and
 * the caller carries on.
 */
#include "engine/services/Analytics.h"

#include <chrono>
#include <ctime>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/settings/DataFolder.h"

namespace engine::Analytics {

namespace {

std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The format gives 20 characters, as in 2024-05-01T12:00:00Z, so the text and its ending zero
    // fit.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// `event` is the name stored in the file, `words` the wording for the log.
void Report(const char* event, const char* words, int level) {
    Debug::Log("analytics: {} {}", words, level);
    nlohmann::json line = {{"event", event}, {"level", level}, {"time", UtcNow()}};
    std::filesystem::path path = DataFolder::Ensure() / "analytics.jsonl";
    std::string problem;
    if (!RegularFile::Append(path, line.dump() + '\n', problem))
        Debug::LogError("analytics: cannot append to {}: {}", path.string(), problem);
}

}  // namespace

void LevelStarted(int level) { Report("level_started", "level started", level); }
void LevelCompleted(int level) { Report("level_completed", "level completed", level); }
void LevelFailed(int level) { Report("level_failed", "level failed", level); }
std::filesystem::path File() { return DataFolder::Path() / "analytics.jsonl"; }

}  // namespace engine::Analytics
