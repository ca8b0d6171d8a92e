#pragma once
#include <cstdint>
#include <string>

// The platform services the core managers talk to, gathered in one place: the
// settings store, analytics and remote configuration, haptics, audio volume,
// input and the debug console.
namespace Tessarin::Main::Services {

int GetInt(const std::string& key, int fallback);
int64_t GetInt64(const std::string& key, int64_t fallback);
// The stored integer, read as 64 bits and clamped into lo..hi: a value outside
// is replaced by the nearest bound, with a warning naming the key.
int GetIntInRange(const std::string& key, int fallback, int lo, int hi);
void SetInt(const std::string& key, int value);
float GetFloat(const std::string& key, float fallback);
void SetFloat(const std::string& key, float value);

// Sent once what the game stored before the report is committed (at once
// outside a transaction); a report whose transaction fails is not sent.
void ReportLevelStarted(int level);
void ReportLevelCompleted(int level);
void ReportLevelFailed(int level);

bool RemoteBool(const std::string& key, bool fallback);
std::string RemoteString(const std::string& key, const std::string& fallback);
// Whether the remote configuration holds the key at all (a missing key is no fault).
bool HasRemoteValue(const std::string& key);
// Changes whenever the remote configuration is read afresh: what was made of its values may be kept until then.
uint64_t RemoteRevision();

void SetHapticsEnabled(bool enabled);
void SetHapticsAmplitude(float multiplier);
void SetMasterVolume(float volume);

bool MiddleMouseDown();
float ScrollDeltaY();

// Switches the in-game debug console, with the game's page, on or off.
void SetDebugConsole(bool on);

}  // namespace Tessarin::Main::Services
