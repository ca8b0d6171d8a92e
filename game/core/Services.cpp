#include "game/core/Services.h"

#include <map>

// Stand-ins until the engine's services are wired in.
namespace Tessarin::Main::Services {

namespace {
std::map<std::string, int>& Ints() {
    static std::map<std::string, int> m;
    return m;
}
std::map<std::string, float>& Floats() {
    static std::map<std::string, float> m;
    return m;
}
}  // namespace

int GetInt(const std::string& key, int fallback) {
    auto it = Ints().find(key);
    return it == Ints().end() ? fallback : it->second;
}
void SetInt(const std::string& key, int value) { Ints()[key] = value; }
float GetFloat(const std::string& key, float fallback) {
    auto it = Floats().find(key);
    return it == Floats().end() ? fallback : it->second;
}
void SetFloat(const std::string& key, float value) { Floats()[key] = value; }

void ReportLevelStarted(int) {}
void ReportLevelCompleted(int) {}
void ReportLevelFailed(int) {}
bool RemoteBool(const std::string&, bool fallback) { return fallback; }
std::string RemoteString(const std::string&, const std::string& fallback) { return fallback; }
void SetHapticsEnabled(bool) {}
void SetHapticsAmplitude(float) {}
void SetMasterVolume(float) {}
bool MiddleMouseDown() { return false; }
float ScrollDeltaY() { return 0; }
void InitializeDebugConsole() {}

}  // namespace Tessarin::Main::Services
