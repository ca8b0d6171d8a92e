#pragma once
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/input/InputFrame.h"
#include "engine/run/RecordHeader.h"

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

// Writes a header line and then one JSON line per frame.
class InputRecorder {
public:
    // False with `error` when the file cannot be written (the header is on disk when it returns true).
    bool Open(const std::string& path, const RecordHeader& header, std::string& error);
    // A frame that cannot be written (a full disk) ends the record there; Close tells.
    void Write(const FrameInput& frame);
    // False with `error` when any of the record failed to reach the file: it is cut short.
    bool Close(std::string& error);
    bool Close() {
        std::string ignored;
        return Close(ignored);
    }

private:
    std::ofstream out;
    std::string path;
    std::string failure;  // the first write that failed, with the system's reason
};

class InputReplay {
public:
    // False with `error` naming the file and line when it is unreadable or malformed
    // (the first line must be the header; blank lines after it are skipped).
    bool Load(const std::string& path, std::string& error);
    const RecordHeader& Header() const { return header; }
    const std::vector<FrameInput>& Frames() const { return frames; }

private:
    // Each sets `why` when the line is malformed.
    void ReadHeader(const std::string& line, std::string& why);
    void ReadFrame(const std::string& line, std::string& why);
    RecordHeader header;
    std::vector<FrameInput> frames;
};

}  // namespace engine
