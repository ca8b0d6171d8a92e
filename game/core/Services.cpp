#include "game/core/Services.h"

#include <map>

#include "engine/audio/AudioSettings.h"
#include "engine/debug/DebugPages.h"
#include "engine/input/Input.h"
#include "game/core/DebugOptions.h"

// Audio, input and the debug console go to the engine. The settings store,
// analytics with remote configuration and haptics are kept here in memory until
// the engine's own services are wired in.
namespace Tessarin::Main::Services {

namespace {
struct Store {
    std::map<std::string, int> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> remote;
    std::vector<std::string> reports;
};
Store& S() {
    static Store s;
    return s;
}
}  // namespace

int GetInt(const std::string& key, int fallback) {
    auto it = S().ints.find(key);
    return it == S().ints.end() ? fallback : it->second;
}
void SetInt(const std::string& key, int value) { S().ints[key] = value; }
float GetFloat(const std::string& key, float fallback) {
    auto it = S().floats.find(key);
    return it == S().floats.end() ? fallback : it->second;
}
void SetFloat(const std::string& key, float value) { S().floats[key] = value; }

void ReportLevelStarted(int level) { S().reports.push_back("started " + std::to_string(level)); }
void ReportLevelCompleted(int level) { S().reports.push_back("completed " + std::to_string(level)); }
void ReportLevelFailed(int level) { S().reports.push_back("failed " + std::to_string(level)); }
bool RemoteBool(const std::string& key, bool fallback) {
    auto it = S().remote.find(key);
    return it == S().remote.end() ? fallback : it->second == "true";
}
std::string RemoteString(const std::string& key, const std::string& fallback) {
    auto it = S().remote.find(key);
    return it == S().remote.end() ? fallback : it->second;
}
void SetHapticsEnabled(bool) {}
void SetHapticsAmplitude(float) {}
void SetMasterVolume(float volume) { engine::AudioSettings::SetMasterVolume(volume); }
bool MiddleMouseDown() { return engine::Input::GetMouseButtonDown(2); }
float ScrollDeltaY() { return engine::Input::MouseScrollDelta().y; }
void SetDebugConsole(bool on) {
    engine::DebugConsolePages::SetEnabled(on);
    if (on) DebugOptions::Register();
}

const std::vector<std::string>& SentReports() { return S().reports; }
void ResetAll() { S() = Store{}; }
void SetRemote(const std::string& key, const std::string& value) { S().remote[key] = value; }

}  // namespace Tessarin::Main::Services
