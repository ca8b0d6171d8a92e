#pragma once
#include <filesystem>

#include "engine/run/RecordHeader.h"

namespace engine {

// Puts the stored settings and the remote configuration as they are now into `header`.
void CaptureStoredState(RecordHeader& header);

// A data folder of a replay's own, holding what the recorded run started from,
// so the replay plays the same run whatever the player has stored since and
// never touches the player's own progress. While it lives it is the data
// folder and holds the remote configuration; it is removed when it goes.
class ReplayDataFolder {
public:
    // Throws std::runtime_error when the folder cannot be made or the stored state does not fit.
    explicit ReplayDataFolder(const RecordHeader& header);
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;
    const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path previousFolder, previousRemote;
    std::filesystem::path folder;
};

}  // namespace engine
