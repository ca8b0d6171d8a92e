/*
 * Keeps typed settings in an SQLite table through four prepared statements that its reads and
 * writes share without locking, so a store belongs to one thread at a time. Apply runs a write as
 * a closure and, inside a transaction, also queues it. When a store in Saved mode fails to write
 * or commit, KeepInMemory puts a database in memory in the file's place and the closures run again
 * there. SettingsTransaction ties the transaction to a scope, and the functions at the end forward
 * to one store opened on demand.
 */
#include "engine/settings/Settings.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <iterator>
#include <memory>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/PageStorage.h"

namespace engine {

namespace {

// These numbers are stored in the kind column of existing files, so changing one would make old
// values read as another kind and give defaults.
constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

// Bound without copying: the statement is reset before the key goes out of scope.
void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path) : file(std::move(path)) {
    SettingsFile opened = SettingsFile::Open(file);
    db = opened.db;
    mode = opened.mode;
    problem = std::move(opened.message);
    Prepare();
    // Opening may have made the file or set a corrupt one aside.
    if (mode == StoreMode::Saved) PageStorage::StoreCommitted(file);
}

SettingsStore::~SettingsStore() { Close(); }

void SettingsStore::Prepare() {
    // The order must match SettingsSql::All: the statement at index i lands in the pointer at
    // index i.
    sqlite3_stmt** outs[] = {&select, &upsert, &remove, &removeAll};
    for (size_t i = 0; i < std::size(outs); ++i) {
        if (sqlite3_prepare_v3(db, SettingsSql::All[i], -1, SQLITE_PREPARE_PERSISTENT, outs[i], nullptr) == SQLITE_OK)
            continue;
        Debug::LogError("settings: {} cannot be used ({}); settings last only for this run", file.string(),
                        sqlite3_errmsg(db));
        Close();
        return;
    }
}

// Statements are finalized before the connection because sqlite3_close refuses while one is alive.
// The pointers are left null, so a second call, such as the destructor's after a failed Prepare,
// has nothing to release.
void SettingsStore::Close() {
    for (sqlite3_stmt** s : {&select, &upsert, &remove, &removeAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    mode = StoreMode::Unsaved;
}

// A hit leaves the statement standing on its row, with the kind in column 0 and the value in
// column 1. Binding fails until the statement is reset, so a caller that forgets sqlite3_reset
// breaks the next lookup. A miss is reset here.
bool SettingsStore::Find(std::string_view key) const {
    if (!select) return false;
    BindKey(select, key);
    if (sqlite3_step(select) == SQLITE_ROW) return true;
    sqlite3_reset(select);
    return false;
}

int64_t SettingsStore::GetInt64(std::string_view key, int64_t defaultValue) const {
    if (!Find(key)) return defaultValue;
    int64_t value = defaultValue;
    if (sqlite3_column_int(select, 0) == kInt) {
        // The value column has no declared type, so a row marked as int may still hold text or a
        // fraction. That gives the default with a warning, while a row of another kind gives it
        // silently.
        if (sqlite3_column_type(select, 1) == SQLITE_INTEGER)
            value = sqlite3_column_int64(select, 1);
        else
            Debug::LogWarning("settings: \"{}\" in {} is not a whole number; using {}", key, file.string(),
                              defaultValue);
    }
    sqlite3_reset(select);
    return value;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    int64_t value = GetInt64(key, defaultValue);
    // A stored 3000000000 comes back as 2147483647, and -3000000000 as -2147483648.
    int64_t clamped = std::clamp<int64_t>(value, INT32_MIN, INT32_MAX);
    if (clamped != value)
        Debug::LogWarning("settings: \"{}\" in {} is {}, beyond a 32-bit number; using {}", key, file.string(), value,
                          clamped);
    return static_cast<int>(clamped);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!Find(key)) return defaultValue;
    double value = defaultValue;
    int type = sqlite3_column_type(select, 1);
    if (sqlite3_column_int(select, 0) == kFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER))
        value = sqlite3_column_double(select, 1);
    sqlite3_reset(select);
    constexpr double largest = std::numeric_limits<float>::max();
    // NaN fails every comparison, so without its own test a NaN default would be clamped to the
    // largest float. A stored 1e300 does go on to the clamp and comes back as about 3.4e38.
    if (std::isnan(value) || std::fabs(value) <= largest) return static_cast<float>(value);
    double clamped = value < 0 ? -largest : largest;
    Debug::LogWarning("settings: \"{}\" in {} is {}, beyond a float; using {}", key, file.string(), value, clamped);
    return static_cast<float>(clamped);
}

std::string SettingsStore::GetString(std::string_view key, const std::string& defaultValue) const {
    if (!Find(key)) return defaultValue;
    std::string value = defaultValue;
    if (sqlite3_column_int(select, 0) == kString) {
        // Fetched before its length, so that sqlite3_column_bytes counts the UTF-8 form just
        // produced. The pointer dies with the reset below, so the text is copied first, by length,
        // which keeps zero bytes inside it.
        const unsigned char* text = sqlite3_column_text(select, 1);
        value.assign(text ? reinterpret_cast<const char*>(text) : "",
                     static_cast<size_t>(sqlite3_column_bytes(select, 1)));
    }
    sqlite3_reset(select);
    return value;
}

bool SettingsStore::HasKey(std::string_view key) const {
    if (!Find(key)) return false;
    sqlite3_reset(select);
    return true;
}

void SettingsStore::NoteUnsavedChange() {
    if (mode == StoreMode::Saved || !unsaved.empty()) return;
    unsaved = problem.empty() ? fmt::format("settings file {} is not being written", file.string()) : problem;
}

// For upsert, parameter 3 must be bound already; for remove, the kind is ignored. A reset keeps
// the old bindings, whose pointers may have died since, so each use has to bind all its parameters
// again before stepping.
bool SettingsStore::Write(std::string_view key, int kind, sqlite3_stmt* bound) {
    BindKey(bound, key);
    if (bound == upsert) sqlite3_bind_int(bound, 2, kind);
    bool ok = sqlite3_step(bound) == SQLITE_DONE;
    if (!ok)
        lastError = fmt::format("writing \"{}\" failed: {}", key, sqlite3_errmsg(db));
    else if (sqlite3_changes(db) > 0)
        NoteUnsavedChange();
    sqlite3_reset(bound);
    return ok;
}

bool SettingsStore::SetNow(std::string_view key, int kind, const std::function<void(sqlite3_stmt*)>& bindValue) {
    if (!upsert) return false;
    bindValue(upsert);
    return Write(key, kind, upsert);
}

bool SettingsStore::DeleteAllNow() {
    if (!removeAll) return false;
    bool ok = sqlite3_step(removeAll) == SQLITE_DONE;
    if (!ok)
        lastError = fmt::format("clearing failed: {}", sqlite3_errmsg(db));
    else if (sqlite3_changes(db) > 0)
        NoteUnsavedChange();
    sqlite3_reset(removeAll);
    return ok;
}

void SettingsStore::Apply(Change change) {
    if (!db) {
        // No table to write to at all: every change is lost.
        if (unsaved.empty()) unsaved = fmt::format("settings file {} cannot be used; nothing is saved", file.string());
        return;
    }
    if (depth > 0) {
        // Queued even when it is not run below, because a failed commit of a Saved store replays
        // the whole list in memory.
        pending.push_back(change);
        // After a failed write the transaction may already be rolled back: nothing more goes to the file.
        if (!failed && !change(*this)) failed = true;
        return;
    }
    if (change(*this)) {
        if (mode == StoreMode::Saved) PageStorage::StoreCommitted(file);
        return;
    }
    if (mode != StoreMode::Saved) return Debug::LogError("settings: {}", lastError);
    KeepInMemory(lastError);
    change(*this);
}

void SettingsStore::SetInt64(std::string_view key, int64_t value) {
    Apply([k = std::string(key), value](SettingsStore& s) {
        return s.SetNow(k, kInt, [value](sqlite3_stmt* st) { sqlite3_bind_int64(st, 3, value); });
    });
}

// SQLite stores a NaN as NULL, so a NaN written here reads back as the caller's default.
void SettingsStore::SetFloat(std::string_view key, float value) {
    Apply([k = std::string(key), value](SettingsStore& s) {
        return s.SetNow(k, kFloat, [value](sqlite3_stmt* st) { sqlite3_bind_double(st, 3, static_cast<double>(value)); });
    });
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    Apply([k = std::string(key), v = std::string(value)](SettingsStore& s) {
        return s.SetNow(k, kString, [&v](sqlite3_stmt* st) {
            sqlite3_bind_text(st, 3, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
        });
    });
}

void SettingsStore::DeleteKey(std::string_view key) {
    Apply([k = std::string(key)](SettingsStore& s) { return s.remove && s.Write(k, kInt, s.remove); });
}

void SettingsStore::DeleteAll() {
    Apply([](SettingsStore& s) { return s.DeleteAllNow(); });
}

void SettingsStore::AfterCommit(std::function<void()> action) {
    if (depth == 0) return action();
    afterCommit.push_back(std::move(action));
}

void SettingsStore::Begin() {
    if (depth++ > 0) return;
    failed = false;
    pending.clear();
    afterCommit.clear();
    if (db && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        failed = true;
        lastError = fmt::format("beginning a transaction failed: {}", sqlite3_errmsg(db));
    }
}

bool SettingsStore::CommitOutermost() {
    // Depth and lists are cleared before any action runs, so an action may itself write or open a
    // transaction: its writes are committed on their own, and Begin cannot empty the list being
    // walked.
    depth = 0;
    std::vector<Change> changes = std::move(pending);
    std::vector<std::function<void()>> actions = std::move(afterCommit);
    pending.clear();
    afterCommit.clear();
    if (!db) return false;
    bool ok = !failed && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && !failed) lastError = fmt::format("committing failed: {}", sqlite3_errmsg(db));
    failed = false;
    if (ok) {
        if (mode == StoreMode::Saved) PageStorage::StoreCommitted(file);
        for (auto& action : actions) action();
        return true;
    }
    // SQLite may already have rolled back by itself after some errors, such as a full disk, so
    // ROLLBACK is sent only while a transaction is open. It must come before KeepInMemory, so that
    // the copy starts from the last commit and not from half of this transaction.
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (mode != StoreMode::Saved) {
        Debug::LogError("settings: {}", lastError);
        return false;
    }
    KeepInMemory(lastError);
    // Order matters: after writing 1 and then 2 to the same key, the replay ends on 2. The result
    // is still false, as the file holds neither.
    for (auto& change : changes) change(*this);
    return false;
}

// Nested scopes share one SQLite transaction, so an inner one cannot be rolled back alone. It
// marks the whole as failed, which stops further writes and makes the outermost commit fail.
// Leaving the outermost scope drops the queue without a replay, so its writes vanish from memory
// too.
void SettingsStore::Abandon(bool nested) {
    if (nested) {
        --depth;
        failed = true;
        lastError = "a part of the transaction was left unfinished";
        return;
    }
    depth = 0;
    failed = false;
    pending.clear();
    afterCommit.clear();
    if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void SettingsStore::KeepInMemory(const std::string& why) {
    std::string copyProblem;
    // Taken before Close, which destroys the source connection.
    sqlite3* copy = SettingsFile::CopyToMemory(db, copyProblem);
    Close();
    unsaved = fmt::format("settings file {} could not be written ({}); it keeps what was stored before, and the "
                          "rest of this run is kept in memory only",
                          file.string(), why);
    if (copy) {
        db = copy;
        // Set after Close, which lowers the mode to Unsaved. With or without a copy the mode is no
        // longer Saved, and both callers check for that first, so a store makes this switch at
        // most once.
        mode = StoreMode::ReadOnly;
    } else {
        db = SettingsFile::EmptyMemory();
        unsaved += fmt::format(" (and from defaults: the stored values could not be copied, {})", copyProblem);
    }
    problem = unsaved;
    Debug::LogError("settings: {}", unsaved);
    Prepare();
}

nlohmann::json SettingsStore::Snapshot() const {
    nlohmann::json all = nlohmann::json::object();
    sqlite3_stmt* every = nullptr;
    if (!db || sqlite3_prepare_v2(db, "SELECT key, kind, value FROM settings", -1, &every, nullptr) != SQLITE_OK)
        return all;
    while (sqlite3_step(every) == SQLITE_ROW) {
        const unsigned char* key = sqlite3_column_text(every, 0);
        std::string name(key ? reinterpret_cast<const char*>(key) : "", static_cast<size_t>(sqlite3_column_bytes(every, 0)));
        switch (sqlite3_column_int(every, 1)) {
            case kInt: all[name] = sqlite3_column_int64(every, 2); break;
            case kFloat: all[name] = sqlite3_column_double(every, 2); break;
            case kString: {
                const unsigned char* text = sqlite3_column_text(every, 2);
                all[name] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                        static_cast<size_t>(sqlite3_column_bytes(every, 2)));
                break;
            }
            default: break;
        }
    }
    sqlite3_finalize(every);
    return all;
}

SettingsTransaction::SettingsTransaction() : SettingsTransaction(Settings::Store()) {}

// nested is read before Begin raises the depth: the first scope sees 0 and is the outermost, one
// opened inside it sees 1.
SettingsTransaction::SettingsTransaction(SettingsStore& s) : store(s), nested(s.depth > 0) { store.Begin(); }

SettingsTransaction::~SettingsTransaction() {
    if (!done) store.Abandon(nested);
}

bool SettingsTransaction::Commit() {
    if (done) return false;
    done = true;
    if (!nested) return store.CommitOutermost();
    --store.depth;
    return !store.failed;
}

namespace Settings {

namespace {
std::unique_ptr<SettingsStore>& Current() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}
uint64_t openedGeneration = 0;
}  // namespace

SettingsStore& Store() {
    auto& store = Current();
    if (!store || openedGeneration != DataFolder::Generation()) {
        // The old store goes first because it may hold its file locked: if the folder was set
        // again to the same path, opening before closing would find the file in use. References
        // from earlier calls die here, so no transaction may be open when the folder changes.
        store.reset();
        store = std::make_unique<SettingsStore>(DataFolder::Ensure() / "settings.db");
        openedGeneration = DataFolder::Generation();
    }
    return *store;
}

void Close() { Current().reset(); }

int64_t GetInt64(std::string_view key, int64_t d) { return Store().GetInt64(key, d); }
int GetInt(std::string_view key, int d) { return Store().GetInt(key, d); }
float GetFloat(std::string_view key, float d) { return Store().GetFloat(key, d); }
std::string GetString(std::string_view key, const std::string& d) { return Store().GetString(key, d); }
void SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
void SetInt64(std::string_view key, int64_t v) { Store().SetInt64(key, v); }
void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }
void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
nlohmann::json Snapshot() { return Store().Snapshot(); }

}  // namespace Settings

}  // namespace engine
