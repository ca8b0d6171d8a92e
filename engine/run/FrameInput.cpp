/*
 * Turns frames into JSON lines and back, and runs a frame from its recorded input. The recorder
 * writes the header on opening, one line per frame after it, and keeps the first failure until
 * Close reports it. The replay reads the same layout: line one goes to the header reader, each
 * later line that is not blank becomes a frame, and the first bad line ends the load.
 */
#include "engine/run/FrameInput.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

nlohmann::json ToJson(const FrameInput& f) {
    nlohmann::json j = ToJson(f.input);
    j["dt"] = f.dt;
    return j;
}

bool FromJson(const nlohmann::json& j, FrameInput& out, std::string& error) {
    out = FrameInput{};
    if (!j.is_object() || !j.contains("dt") || !j["dt"].is_number()) {
        error = "a frame needs its frame time \"dt\"";
        return false;
    }
    // Checked before it becomes a float, which could not hold a huge number.
    double dt = j["dt"].get<double>();
    // Put as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(dt >= 0 && dt <= 10)) {
        error = "frame time \"dt\" must be from 0 to 10 seconds, not " + j["dt"].dump();
        return false;
    }
    out.dt = static_cast<float>(dt);
    // The frame time sits beside the input's own members, so it is taken out of a copy before the
    // input's reader sees them.
    nlohmann::json rest = j;
    rest.erase("dt");
    return FromJson(rest, out.input, error);
}

void StepWithInput(Runtime& runtime, const FrameInput& frame) {
    // Submitted before the step, so the frame that runs is the one this input belongs to. A
    // runtime without an input module still steps.
    if (auto* input = runtime.Get<Input>()) input->Submit(frame.input);
    runtime.Step(frame.dt);
}

namespace {
// A stream can fail without setting errno, so callers set it to 0 first; otherwise an old error
// could be given as the reason.
std::string Reason() { return errno ? std::strerror(errno) : "the write failed"; }
}  // namespace

bool InputRecorder::Open(const std::string& file, const RecordHeader& h, std::string& error) {
    path = file;
    failure.clear();
    errno = 0;
    out.open(path, std::ios::trunc);
    // The flush makes a header that cannot be stored fail here rather than at a later frame.
    if (out) out << ToJson(h).dump() << '\n' << std::flush;
    if (!out) {
        error = "cannot write the record file " + path + ": " + Reason();
        out.close();
        return false;
    }
    return true;
}

void InputRecorder::Write(const FrameInput& frame) {
    // Nothing follows a failed write, so the record has no gap in its middle and the first reason
    // is kept.
    if (!out.is_open() || !failure.empty()) return;
    errno = 0;
    out << ToJson(frame).dump() << '\n';
    if (!out) failure = Reason();
}

bool InputRecorder::Close(std::string& error) {
    if (out.is_open()) {
        errno = 0;
        // Lines may still be buffered, so a write error can show up only at the flush or the
        // close; each is checked.
        out.flush();
        if (!out && failure.empty()) failure = Reason();
        out.close();
        if (out.fail() && failure.empty()) failure = Reason();
    }
    if (failure.empty()) return true;
    error = "writing the record file " + path + " failed (" + failure + "): the record is cut short";
    return false;
}

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the replay file " + path;
        return false;
    }
    std::string line;
    uint64_t number = 0;
    frames.clear();
    while (std::getline(in, line)) {
        // Blank lines count as well, so the number in an error matches the file.
        ++number;
        std::string why;
        if (number == 1) ReadHeader(line, why);
        else if (!line.empty()) ReadFrame(line, why);
        if (!why.empty()) {
            error = path + ", line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (number == 0) {
        error = path + ": empty replay file";
        return false;
    }
    return true;
}

void InputReplay::ReadHeader(const std::string& line, std::string& why) {
    if (line.empty()) {
        why = "the first line must be the record's header, not blank";
        return;
    }
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) why = "not JSON";
    else FromJson(j, header, why);
}

void InputReplay::ReadFrame(const std::string& line, std::string& why) {
    auto j = nlohmann::json::parse(line, nullptr, false);
    FrameInput f;
    if (j.is_discarded()) why = "not JSON";
    else if (FromJson(j, f, why)) frames.push_back(f);
}

}  // namespace engine
