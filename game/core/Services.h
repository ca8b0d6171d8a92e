#pragma once
#include <string>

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

}  // namespace Tessarin::Main::Services
