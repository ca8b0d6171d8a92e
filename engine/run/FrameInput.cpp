#include "engine/run/FrameInput.h"

#include "engine/core/Runtime.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {
constexpr const char* Magic = "bombtrail input record";
}

nlohmann::json ToJson(const FrameInput& f) {
    nlohmann::json j{{"dt", f.dt}, {"x", f.pointer.x}, {"y", f.pointer.y}, {"held", f.pointerHeld}};
    if (f.scroll != 0) j["scroll"] = f.scroll;
    if (!f.keysDown.empty()) j["down"] = f.keysDown;
    if (!f.keysHeld.empty()) j["keys"] = f.keysHeld;
    return j;
}

bool FromJson(const nlohmann::json& j, FrameInput& out, std::string& error) {
    try {
        out = FrameInput{};
        out.dt = j.at("dt").get<float>();
        out.pointer = {j.at("x").get<float>(), j.at("y").get<float>()};
        out.pointerHeld = j.at("held").get<bool>();
        out.scroll = j.value("scroll", 0.0f);
        out.keysDown = j.value("down", std::vector<int>{});
        out.keysHeld = j.value("keys", std::vector<int>{});
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
    if (!(out.dt >= 0) || out.dt > 10) {
        error = "frame time out of range";
        return false;
    }
    return true;
}

void StepWithInput(Runtime& runtime, const FrameInput& input) {
    if (auto* ui = runtime.Get<UISystem>()) ui->SetPointer(input.pointer, input.pointerHeld);
    runtime.Step(input.dt);
}

bool InputRecorder::Open(const std::string& path, const RecordHeader& h, std::string& error) {
    out.open(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the record file " + path;
        return false;
    }
    nlohmann::json j{{"format", Magic}, {"version", 1}, {"seed", h.seed}, {"scene", h.scene},
                     {"width", h.width}, {"height", h.height}};
    out << j.dump() << '\n';
    return true;
}

void InputRecorder::Write(const FrameInput& frame) {
    if (out) out << ToJson(frame).dump() << '\n';
}

void InputRecorder::Close() {
    if (out.is_open()) out.close();
}

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the replay file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    frames.clear();
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        std::string why;
        if (j.is_discarded()) why = "not JSON";
        else if (number == 1) {
            if (j.value("format", "") != Magic) why = "not a bombtrail input record";
            else {
                header.seed = j.value("seed", uint64_t{0});
                header.scene = j.value("scene", 1);
                header.width = j.value("width", 720);
                header.height = j.value("height", 1280);
            }
        } else {
            FrameInput f;
            if (FromJson(j, f, why)) frames.push_back(f);
        }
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

}  // namespace engine
