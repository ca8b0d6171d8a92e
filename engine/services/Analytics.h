#pragma once
#include <filesystem>

namespace engine {

// Level reports of the publisher's analytics: each is one JSON line appended to
// analytics.jsonl in the data folder, e.g.
//   {"event":"level_started","level":3,"time":"2024-05-01T12:00:00Z"}
// and a line in the debug log. Levels are numbered from 1.
namespace Analytics {
void LevelStarted(int level);
void LevelCompleted(int level);
void LevelFailed(int level);
std::filesystem::path File();
}  // namespace Analytics

}  // namespace engine
