#include "game/core/Services.h"

#include <map>

// Stand-ins until the engine's services are wired in.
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
void SetMasterVolume(float) {}
bool MiddleMouseDown() { return false; }
float ScrollDeltaY() { return 0; }
void InitializeDebugConsole() {}

const std::vector<std::string>& SentReports() { return S().reports; }
void ResetAll() { S() = Store{}; }
void SetRemote(const std::string& key, const std::string& value) { S().remote[key] = value; }

}  // namespace Tessarin::Main::Services
