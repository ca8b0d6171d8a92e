#pragma once
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// What an input record starts with, so a replay sets the run up the same way.
struct RecordHeader {
    uint64_t seed = 0;
    int scene = 1;
    int width = 720;
    int height = 1280;
    // What the run started from: every stored setting (ints as JSON integers,
    // floats as JSON floats, texts as strings) and the remote configuration.
    nlohmann::json settings = nlohmann::json::object();
    nlohmann::json remoteConfig = nlohmann::json::object();
};

// The first line of an input record.
nlohmann::json ToJson(const RecordHeader& header);
// False with `error` set when `j` is not a header this build can replay: not an
// object, another format or version, an unknown member, or a member of the wrong
// type or out of range (seed a whole number from 0 to 2^64 − 1, scene a build
// index from 0 to 2^31 − 1, width and height 16 to 8192 pixels, settings an
// object of texts, 64-bit integers and floats that fit, remoteConfig an object). Missing
// members keep their defaults.
bool FromJson(const nlohmann::json& j, RecordHeader& out, std::string& error);
// False with `error` when the stored state is not what FromJson accepts.
bool StoredStateFits(const RecordHeader& header, std::string& error);

}  // namespace engine
