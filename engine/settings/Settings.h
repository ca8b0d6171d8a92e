#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/settings/SettingsFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A key-value store of ints, floats and strings in one SQLite file. Every write
// is committed (and synced) before it returns, so a process killed right after
// a write loses nothing. Reads go to the file through statements prepared once,
// so the game can read on every use instead of caching.
//
// A value has the kind it was last written with; reading it as another kind
// gives the default. Integers are stored as 64 bits; GetInt clamps a stored
// value that does not fit 32 bits, with a warning. How the file is opened when
// it is corrupt, cannot be written or is held by another copy of the game is
// told in SettingsFile.h: only real corruption moves a file aside.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int64_t GetInt64(std::string_view key, int64_t defaultValue = 0) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int value) { SetInt64(key, value); }
    void SetInt64(std::string_view key, int64_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file; }
    // True when every write reaches the file.
    bool IsPersistent() const { return mode == StoreMode::Saved; }
    StoreMode Mode() const { return mode; }
    // What was wrong with the file when it was opened (empty when nothing was).
    const std::string& Problem() const { return problem; }

private:
    void Prepare();
    void Close();
    // Steps the lookup of `key`; true when found (the caller reads columns and resets).
    bool Find(std::string_view key) const;
    void Write(std::string_view key, int kind, sqlite3_stmt* bound);

    std::filesystem::path file;
    StoreMode mode = StoreMode::Unsaved;
    std::string problem;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

// The game's settings: settings.db in the data folder (see DataFolder), opened
// on first use and reopened when the data folder changes.
namespace Settings {
int64_t GetInt64(std::string_view key, int64_t defaultValue = 0);
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, const std::string& defaultValue = "");
void SetInt(std::string_view key, int value);
void SetInt64(std::string_view key, int64_t value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
SettingsStore& Store();
// Closes the file; the next use opens it again (tests, before a fork).
void Close();
}  // namespace Settings

}  // namespace engine
