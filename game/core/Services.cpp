/*
 * Gives the game plain functions over the engine's settings, analytics, remote configuration,
 * haptics, audio, input and debug console. Most calls pass straight through and keep no state
 * here. The exceptions are GetIntInRange, which limits what it reads, the level reports, which are
 * queued on the settings store, and SetDebugConsole, which also registers the game's options.
 */
#include "game/core/Services.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/debug/DebugPages.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/RemoteConfig.h"
#include "engine/settings/Settings.h"
#include "game/core/DebugOptions.h"

namespace Tessarin::Main::Services {

int GetInt(const std::string& key, int fallback) { return engine::Settings::GetInt(key, fallback); }
int64_t GetInt64(const std::string& key, int64_t fallback) { return engine::Settings::GetInt64(key, fallback); }
// Needs lo <= hi, as std::clamp demands. Reading 64 bits keeps a huge value from being cut down
// before the check: 5000000000 with a range of 0 to 100 gives 100. The fallback is clamped too,
// and the stored value is left as it is, so the warning returns at the next read.
int GetIntInRange(const std::string& key, int fallback, int lo, int hi) {
    int64_t stored = engine::Settings::GetInt64(key, fallback);
    int64_t value = std::clamp<int64_t>(stored, lo, hi);
    if (value != stored)
        engine::Debug::LogWarning("stored \"{}\" is {}, outside {}..{}; using {}", key, stored, lo, hi, value);
    return static_cast<int>(value);
}
void SetInt(const std::string& key, int value) { engine::Settings::SetInt(key, value); }
float GetFloat(const std::string& key, float fallback) { return engine::Settings::GetFloat(key, fallback); }
void SetFloat(const std::string& key, float value) { engine::Settings::SetFloat(key, value); }

// A report tells of what is stored: one sent while a transaction is open waits for its commit.
void ReportLevelStarted(int level) {
    // The level is captured by value because the callback may run after this call has returned.
    engine::Settings::Store().AfterCommit([level] { engine::Analytics::LevelStarted(level); });
}
void ReportLevelCompleted(int level) {
    engine::Settings::Store().AfterCommit([level] { engine::Analytics::LevelCompleted(level); });
}
void ReportLevelFailed(int level) {
    engine::Settings::Store().AfterCommit([level] { engine::Analytics::LevelFailed(level); });
}

bool RemoteBool(const std::string& key, bool fallback) { return engine::RemoteConfig::GetBool(key, fallback); }
std::string RemoteString(const std::string& key, const std::string& fallback) {
    return engine::RemoteConfig::GetString(key, fallback);
}
// Lets a caller tell a missing key from one whose value happens to equal the fallback.
bool HasRemoteValue(const std::string& key) { return engine::RemoteConfig::HasKey(key); }
uint64_t RemoteRevision() { return engine::RemoteConfig::Revision(); }

void SetHapticsEnabled(bool enabled) { engine::Haptics::SetEnabled(enabled); }
void SetHapticsAmplitude(float multiplier) { engine::Haptics::SetAmplitudeMultiplier(multiplier); }
void SetMasterVolume(float volume) { engine::AudioSettings::SetMasterVolume(volume); }

bool MiddleMouseDown() { return engine::Input::GetMouseButtonDown(2); }
float ScrollDeltaY() { return engine::Input::MouseScrollDelta().y; }

void SetDebugConsole(bool on) {
    engine::DebugConsolePages::SetEnabled(on);
    // Runs at every switch to on, after the pages are enabled; switching off only disables them.
    if (on) DebugOptions::Register();
}

}  // namespace Tessarin::Main::Services
