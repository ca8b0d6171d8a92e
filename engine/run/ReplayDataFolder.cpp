/*
 * Captures the stored state for a record's header, and gives a replay a temporary data folder
 * filled from that header. The constructor notes the current folder and remote file, switches both
 * to the new folder and writes the recorded values there; the destructor switches them back and
 * deletes the folder.
 */
#include "engine/run/ReplayDataFolder.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/services/RemoteConfig.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"

namespace engine {

void CaptureStoredState(RecordHeader& header) {
    header.settings = Settings::Snapshot();
    // What the run reads, as it reads it: a file it refuses is no values at all.
    header.remoteConfig = RemoteConfig::All();
}

ReplayDataFolder::ReplayDataFolder(const RecordHeader& header)
    : previousFolder(DataFolder::Path()), previousRemote(RemoteConfig::File()) {
    std::string why;
    // Comes before any switch, so a header that does not fit throws with the current stores
    // untouched.
    if (!StoredStateFits(header, why)) throw std::runtime_error("the replay's stored state: " + why);
    std::string pattern = (std::filesystem::temp_directory_path() / "bombtrail-replay-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's, so it needs a writable buffer, and `pattern`
    // then holds the real path.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder for the replay in " + pattern);
    folder = pattern;
    Settings::Close();
    DataFolder::Set(folder);
    for (auto it = header.settings.begin(); it != header.settings.end(); ++it) {
        const auto& v = it.value();  // fits 64 bits or a float, checked above
        if (v.is_string()) Settings::SetString(it.key(), v.get<std::string>());
        else if (v.is_number_integer()) Settings::SetInt64(it.key(), v.get<int64_t>());
        else if (v.is_number_float()) Settings::SetFloat(it.key(), static_cast<float>(v.get<double>()));
    }
    std::filesystem::path remote = folder / "remote_config.json";
    std::ofstream(remote) << header.remoteConfig.dump();
    RemoteConfig::SetFile(remote);
}

ReplayDataFolder::~ReplayDataFolder() {
    Settings::Close();
    DataFolder::Set(previousFolder);
    RemoteConfig::SetFile(previousRemote);
    // With an error code, a folder that cannot be removed does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace engine
