/*
 * Switches the process-wide settings, data folder and remote config to a new directory on
 * construction and resets them on destruction, so only one instance should live at a time.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/services/RemoteConfig.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"

// A fresh, empty data folder for one test, removed afterwards.
class TempDataFolder {
public:
    TempDataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bombtrail-test-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs a writable string.
        path = mkdtemp(pattern.data());
        engine::Settings::Close();
        engine::DataFolder::Set(path);
        engine::RemoteConfig::SetFile({});
    }
    ~TempDataFolder() {
        engine::Settings::Close();
        engine::DataFolder::Clear();
        engine::RemoteConfig::SetFile({});
        // With an error code, remove_all reports a failed removal without throwing from the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};
