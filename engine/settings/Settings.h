#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A key-value store of ints, floats and strings in one SQLite file. Every write
// is committed (and synced) before it returns, so a process killed right after
// a write loses nothing. Reads go to the file through statements prepared once,
// so the game can read on every use instead of caching.
//
// A value has the kind it was last written with; reading it as another kind
// gives the default. A file that cannot be opened or fails its integrity check
// is renamed aside (never overwritten) with an error naming both files, and the
// store starts empty.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key with its value: ints as JSON integers, floats as JSON floats,
    // texts as strings (what a recorded run starts from).
    nlohmann::json Snapshot() const;

    const std::filesystem::path& File() const { return file; }
    // False when the store fell back to memory (the file could not be used or moved aside).
    bool IsPersistent() const { return persistent; }

private:
    bool Open(std::string& problem);
    void Close();
    void OpenInMemory();
    void MoveAside(const std::string& problem);
    // Steps the lookup of `key`; true when found (the caller reads columns and resets).
    bool Find(std::string_view key) const;
    void Write(std::string_view key, int kind, sqlite3_stmt* bound);

    std::filesystem::path file;
    bool persistent = false;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
};

// The game's settings: settings.db in the data folder (see DataFolder), opened
// on first use and reopened when the data folder changes.
namespace Settings {
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
std::string GetString(std::string_view key, const std::string& defaultValue = "");
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);
bool HasKey(std::string_view key);
void DeleteKey(std::string_view key);
void DeleteAll();
nlohmann::json Snapshot();
SettingsStore& Store();
// Closes the file; the next use opens it again (tests, before a fork).
void Close();
}  // namespace Settings

}  // namespace engine
