#pragma once
#include <string>
#include <vector>

// The platform services the core managers talk to, in one place: the
// settings store, analytics and remote configuration, haptics, audio volume,
// input and the debug console.
namespace Tessarin::Main::Services {

int GetInt(const std::string& key, int fallback);
void SetInt(const std::string& key, int value);
float GetFloat(const std::string& key, float fallback);
void SetFloat(const std::string& key, float value);

void ReportLevelStarted(int level);
void ReportLevelCompleted(int level);
void ReportLevelFailed(int level);

bool RemoteBool(const std::string& key, bool fallback);
std::string RemoteString(const std::string& key, const std::string& fallback);

void SetHapticsEnabled(bool enabled);
void SetHapticsAmplitude(float multiplier);
void SetMasterVolume(float volume);

bool MiddleMouseDown();
float ScrollDeltaY();

void InitializeDebugConsole();

// What the game told analytics so far, oldest first: "started 3", "completed 3", "failed 1".
const std::vector<std::string>& SentReports();
// Empties the settings store, the report list and any remote values (tests).
void ResetAll();
// Gives the remote configuration a value, as the service would after a fetch.
void SetRemote(const std::string& key, const std::string& value);

}  // namespace Tessarin::Main::Services
