#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../settings/TempDataFolder.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/settings/Settings.h"

// The game's services over a data folder of the test's own: an empty settings
// store, no analytics yet, and remote values set by the test.
namespace GameTest {

inline nlohmann::json& Remote() {
    static nlohmann::json values = nlohmann::json::object();
    return values;
}

inline void WriteRemote() {
    std::ofstream(engine::DataFolder::Path() / "remote_config.json") << Remote().dump();
    engine::RemoteConfig::Reload();
}

inline void ResetServices() {
    engine::Settings::DeleteAll();
    std::error_code ec;
    std::filesystem::remove(engine::Analytics::File(), ec);
    Remote() = nlohmann::json::object();
    WriteRemote();
}

inline void SetRemote(const std::string& key, const std::string& value) {
    Remote()[key] = value;
    WriteRemote();
}

// The analytics reports sent so far, as "started 3", "completed 3", "failed 1".
inline std::vector<std::string> Reports() {
    std::vector<std::string> out;
    std::ifstream in(engine::Analytics::File());
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        std::string event = j["event"].get<std::string>();
        out.push_back(event.substr(event.find('_') + 1) + " " + std::to_string(j["level"].get<int>()));
    }
    return out;
}

}  // namespace GameTest
