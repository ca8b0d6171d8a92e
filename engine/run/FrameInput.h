#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/input/InputFrame.h"

namespace engine {

class Runtime;

// Everything one frame needs from the outside world: how long it lasted and
// what the player did. Recording these and feeding them back repeats a run exactly.
struct FrameInput {
    float dt = 1.0f / 60.0f;  // real seconds
    InputFrame input;         // pointer, buttons, scroll, keys and touches
    friend bool operator==(const FrameInput&, const FrameInput&) = default;
};

nlohmann::json ToJson(const FrameInput& f);
// False with `error` set when the record is malformed.
bool FromJson(const nlohmann::json& j, FrameInput& out, std::string& error);

// Hands the frame's input to the input module (the UI reads it there) and runs the frame.
void StepWithInput(Runtime& runtime, const FrameInput& input);

// What a recording starts with, so a replay sets the run up the same way.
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

// Puts the stored settings and the remote configuration as they are now into `header`.
void CaptureStoredState(RecordHeader& header);

// A data folder of a replay's own, holding what the recorded run started from,
// so the replay plays the same run whatever the player has stored since, and
// never touches the player's own progress. Removed when it goes.
class ReplayDataFolder {
public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit ReplayDataFolder(const RecordHeader& header);
    ~ReplayDataFolder();
    ReplayDataFolder(const ReplayDataFolder&) = delete;
    ReplayDataFolder& operator=(const ReplayDataFolder&) = delete;
    const std::filesystem::path& Path() const { return folder; }

private:
    std::filesystem::path previousFolder, previousRemote;
    std::filesystem::path folder;
};

// Writes a header line and then one JSON line per frame.
class InputRecorder {
public:
    // False with `error` when the file cannot be written.
    bool Open(const std::string& path, const RecordHeader& header, std::string& error);
    void Write(const FrameInput& frame);
    void Close();

private:
    std::ofstream out;
};

class InputReplay {
public:
    // False with `error` naming the file and line when it is unreadable or malformed.
    bool Load(const std::string& path, std::string& error);
    const RecordHeader& Header() const { return header; }
    const std::vector<FrameInput>& Frames() const { return frames; }

private:
    RecordHeader header;
    std::vector<FrameInput> frames;
};

}  // namespace engine
