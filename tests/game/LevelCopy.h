#pragma once
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"

namespace GameTest {

// One placed object of a layout at (x, y, z) with optional parameter text. The
// ground's first child (its road) is stretched along the track; other objects
// keep theirs.
inline std::string LayoutEntry(const std::string& path, float x, float y, float z, const std::string& params = "") {
    auto place = [](float px, float py, float pz, float sz) {
        return "{\"LocalPosition\": {\"x\": " + std::to_string(px) + ", \"y\": " + std::to_string(py) +
               ", \"z\": " + std::to_string(pz) + "}, \"LocalRotation\": {\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1}, " +
               "\"LocalScale\": {\"x\": 1, \"y\": 1, \"z\": " + std::to_string(sz) + "}}";
    };
    bool ground = path == "Templates/Track/Ground";
    return "{\"Object\": \"" + path + "\", \"ActiveSelf\": true, \"ParametersJSON\": " + nlohmann::json(params).dump() +
           ", \"RootTransfrom\": " + place(x, y, z, 1) + ", \"ChildTransfrom\": " + place(0, 0, 0, ground ? 200 : 1) +
           "}";
}

// A copy of the shipped content folder whose first level is the given layout
// entries (and the layout's other `fields`, JSON members each led by a comma);
// the game reads the copy while this lives.
class LevelCopy {
public:
    LevelCopy(const std::string& name, const std::vector<std::string>& entries, const std::string& fields = "")
        : shipped(engine::Resources::Root()),
          copy(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(copy);
        std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
        std::ofstream level(copy / "Levels" / "Level 0.json");
        level << "{\"type\": \"LevelData\", \"fields\": {\"levelObjects\": [";
        for (size_t i = 0; i < entries.size(); ++i) level << (i ? ", " : "") << entries[i];
        level << "]" << fields << "}}";
        engine::Resources::SetRoot(copy);
    }
    ~LevelCopy() {
        engine::Resources::SetRoot(shipped);
        std::error_code ec;
        std::filesystem::remove_all(copy, ec);
    }
    LevelCopy(const LevelCopy&) = delete;
    LevelCopy& operator=(const LevelCopy&) = delete;

private:
    std::filesystem::path shipped, copy;
};

}  // namespace GameTest
