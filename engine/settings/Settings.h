#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/settings/SettingsFile.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A key-value store of ints, floats and strings in one SQLite file. Every write
// outside a transaction is committed (and synced) before it returns, so a
// process killed right after a write loses nothing. Reads go to the file through statements prepared once,
// so the game can read on every use instead of caching.
//
// A value has the kind it was last written with; reading it as another kind
// gives the default. Integers are stored as 64 bits; GetInt clamps a stored
// value that does not fit 32 bits, with a warning. How the file is opened when
// it is corrupt, cannot be written or is held by another copy of the game is
// told in SettingsFile.h: only real corruption moves a file aside.
//
// Writes made while a SettingsTransaction is alive are committed together, or
// not at all. A commit that fails (a full disk, a file made read-only under the
// game, an I/O error) leaves the file as the last commit left it; the run then
// goes on with a copy in memory that holds the failed writes too, so what the
// game sees stays whole, and Unsaved() says why nothing more reaches the file.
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
    // Every key with its value: ints as JSON integers, floats as JSON floats,
    // texts as strings (what a recorded run starts from).
    nlohmann::json Snapshot() const;

    const std::filesystem::path& File() const { return file; }
    // True when every write reaches the file.
    bool IsPersistent() const { return mode == StoreMode::Saved; }
    StoreMode Mode() const { return mode; }
    // What was wrong with the file when it was opened (empty when nothing was).
    const std::string& Problem() const { return problem; }
    // Why a change this run made is not in the file (the store kept it only in
    // memory, or a commit failed); empty while every change reached the file.
    const std::string& Unsaved() const { return unsaved; }
    // Runs `action` once what was written before it is committed: at once
    // outside a transaction, after the outermost commit inside one. It is
    // dropped when that commit fails or the transaction is rolled back, so what
    // it tells (an analytics line) is only ever told of what was stored.
    void AfterCommit(std::function<void()> action);

private:
    friend class SettingsTransaction;
    // One write, kept until its transaction ends so a failed commit can be
    // repeated on the copy in memory.
    using Change = std::function<bool(SettingsStore&)>;

    void Prepare();
    void Close();
    // Steps the lookup of `key`; true when found (the caller reads columns and resets).
    bool Find(std::string_view key) const;
    // Applies `change` now; inside a transaction it is also kept for a retry in memory.
    void Apply(Change change);
    bool Write(std::string_view key, int kind, sqlite3_stmt* bound);
    bool SetNow(std::string_view key, int kind, const std::function<void(sqlite3_stmt*)>& bindValue);
    bool DeleteAllNow();
    // A change that reached only memory is progress this run does not keep.
    void NoteUnsavedChange();
    void Begin();
    bool CommitOutermost();
    void Abandon(bool nested);
    // The file could not take a commit: it is left as it was, and the run goes
    // on in memory with the changes of the transaction that failed.
    void KeepInMemory(const std::string& why);

    std::filesystem::path file;
    StoreMode mode = StoreMode::Unsaved;
    std::string problem;
    sqlite3* db = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string unsaved;
    std::string lastError;  // what the last failed write or commit said
    int depth = 0;        // transactions open, outermost included
    bool failed = false;  // a write of the open transaction failed: it cannot commit
    std::vector<Change> pending;
    std::vector<std::function<void()>> afterCommit;
};

// A scope whose writes to the store are stored together: Commit() stores them
// all, and leaving the scope without it stores none. Scopes nest; only the
// outermost commits, and an inner scope left without committing takes the
// outer one down with it. The store must outlive the scope.
class SettingsTransaction {
public:
    SettingsTransaction();  // on the game's store (Settings::Store())
    explicit SettingsTransaction(SettingsStore& store);
    ~SettingsTransaction();
    SettingsTransaction(const SettingsTransaction&) = delete;
    SettingsTransaction& operator=(const SettingsTransaction&) = delete;

    // True when the writes are stored (in the file, or in memory for a store
    // that keeps none). False when the file could not take them: it keeps what
    // it held before, and the run goes on with them in memory (Unsaved()).
    // An inner scope's commit only says whether nothing has failed so far.
    bool Commit();

private:
    SettingsStore& store;
    bool nested = false;
    bool done = false;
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
nlohmann::json Snapshot();
SettingsStore& Store();
// Closes the file; the next use opens it again (tests, before a fork).
void Close();
}  // namespace Settings

}  // namespace engine
