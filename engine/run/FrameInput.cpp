#include "engine/run/FrameInput.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/services/RemoteConfig.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"

namespace engine {

namespace {
constexpr const char* Magic = "bombtrail input record";
// 2: presses and releases as an ordered list of changes with their positions.
constexpr int Version = 2;
}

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
    double dt = j["dt"].get<double>();
    if (!(dt >= 0) || dt > 10) {
        error = "frame time out of range (0 to 10 seconds)";
        return false;
    }
    out.dt = static_cast<float>(dt);
    nlohmann::json rest = j;
    rest.erase("dt");
    return FromJson(rest, out.input, error);
}

void StepWithInput(Runtime& runtime, const FrameInput& frame) {
    if (auto* input = runtime.Get<Input>()) input->Submit(frame.input);
    runtime.Step(frame.dt);
}

bool InputRecorder::Open(const std::string& path, const RecordHeader& h, std::string& error) {
    out.open(path, std::ios::trunc);
    if (!out) {
        error = "cannot write the record file " + path;
        return false;
    }
    nlohmann::json j{{"format", Magic},       {"version", Version},   {"seed", h.seed},
                     {"scene", h.scene},      {"width", h.width},      {"height", h.height},
                     {"settings", h.settings}, {"remoteConfig", h.remoteConfig}};
    out << j.dump() << '\n';
    return true;
}

void InputRecorder::Write(const FrameInput& frame) {
    if (out) out << ToJson(frame).dump() << '\n';
}

void InputRecorder::Close() {
    if (out.is_open()) out.close();
}

namespace {
bool ReadInt(const nlohmann::json& j, const char* key, long long low, long long high, int& out, std::string& why) {
    if (!j.contains(key)) return true;
    const auto& v = j[key];
    if (!v.is_number_integer() || v.get<long long>() < low || v.get<long long>() > high) {
        why = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) + " to " +
              std::to_string(high);
        return false;
    }
    out = static_cast<int>(v.get<long long>());
    return true;
}

// Stored settings: whole numbers that fit an int, finite floats that fit a float, or texts.
bool ReadSettings(const nlohmann::json& j, nlohmann::json& out, std::string& why) {
    if (!j.is_object()) {
        why = "\"settings\" must be an object";
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        bool fits = v.is_string() ||
                    (v.is_number_integer() && v.get<long long>() >= std::numeric_limits<int>::min() &&
                     v.get<long long>() <= std::numeric_limits<int>::max()) ||
                    (v.is_number_float() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max());
        if (!fits) {
            why = "the stored setting \"" + it.key() + "\" must be a text, an int or a float, not " + v.dump();
            return false;
        }
    }
    out = j;
    return true;
}

bool ReadHeader(const nlohmann::json& j, RecordHeader& h, std::string& why) {
    if (!j.is_object() || !j.contains("format") || j["format"] != Magic) {
        why = "not a bombtrail input record";
        return false;
    }
    if (!j.contains("version") || j["version"] != Version) {
        why = "an input record of version " + (j.contains("version") ? j["version"].dump() : "?") +
              "; this build reads version " + std::to_string(Version) + " (record the run again)";
        return false;
    }
    if (j.contains("seed") && !j["seed"].is_number_unsigned()) {
        why = "\"seed\" must be a whole number of at least 0";
        return false;
    }
    h = RecordHeader{};
    h.seed = j.value("seed", uint64_t{0});
    if (!ReadInt(j, "scene", 0, 1000, h.scene, why) || !ReadInt(j, "width", 16, 8192, h.width, why) ||
        !ReadInt(j, "height", 16, 8192, h.height, why))
        return false;
    if (j.contains("settings") && !ReadSettings(j["settings"], h.settings, why)) return false;
    if (j.contains("remoteConfig")) {
        if (!j["remoteConfig"].is_object()) {
            why = "\"remoteConfig\" must be an object";
            return false;
        }
        h.remoteConfig = j["remoteConfig"];
    }
    return true;
}
}  // namespace

bool InputReplay::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the replay file " + path;
        return false;
    }
    std::string line;
    int number = 0;
    bool haveHeader = false;
    frames.clear();
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto j = nlohmann::json::parse(line, nullptr, false);
        std::string why;
        if (j.is_discarded()) why = "not JSON";
        else if (!haveHeader) {
            haveHeader = ReadHeader(j, header, why);
        } else {
            FrameInput f;
            if (FromJson(j, f, why)) frames.push_back(f);
        }
        if (!why.empty()) {
            error = path + ", line " + std::to_string(number) + ": " + why;
            return false;
        }
    }
    if (!haveHeader) {
        error = path + ": empty replay file";
        return false;
    }
    return true;
}

void CaptureStoredState(RecordHeader& header) {
    header.settings = Settings::Snapshot();
    header.remoteConfig = nlohmann::json::object();
    std::ifstream in(RemoteConfig::File());
    if (!in) return;
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_object()) header.remoteConfig = j;  // a broken file reads as no values at all
}

ReplayDataFolder::ReplayDataFolder(const RecordHeader& header)
    : previousFolder(DataFolder::Path()), previousRemote(RemoteConfig::File()) {
    nlohmann::json settings;
    std::string why;
    if (!ReadSettings(header.settings, settings, why)) throw std::runtime_error("the replay's start: " + why);
    std::string pattern = (std::filesystem::temp_directory_path() / "bombtrail-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a data folder for the replay in " + pattern);
    folder = pattern;
    Settings::Close();
    DataFolder::Set(folder);
    Settings::DeleteAll();
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const auto& v = it.value();  // ranges checked above
        if (v.is_string()) Settings::SetString(it.key(), v.get<std::string>());
        else if (v.is_number_integer()) Settings::SetInt(it.key(), static_cast<int>(v.get<long long>()));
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
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace engine
