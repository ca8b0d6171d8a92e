#include "engine/settings/Settings.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/settings/DataFolder.h"

namespace engine {

namespace {

constexpr int kInt = 0;
constexpr int kFloat = 1;
constexpr int kString = 2;

// Bound without copying: the statement is reset before the key goes out of scope.
void BindKey(sqlite3_stmt* s, std::string_view key) {
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool Exec(sqlite3* db, const char* sql, std::string& problem) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    problem = err ? err : sqlite3_errmsg(db);
    sqlite3_free(err);
    return false;
}

}  // namespace

SettingsStore::SettingsStore(std::filesystem::path path) : file(std::move(path)) {
    std::string problem;
    if (Open(problem)) return;
    int code = db ? (sqlite3_errcode(db) & 0xff) : SQLITE_CANTOPEN;
    Close();
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        // In use by another copy of the game: not broken, so left alone.
        Debug::LogError("settings file {} is in use by another process ({}); settings last only for this run",
                        file.string(), problem);
        OpenInMemory();
        return;
    }
    MoveAside(problem);
}

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(std::string& problem) {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_busy_timeout(db, 250);
    // WAL with a sync on every commit: each write is on disk before it returns.
    // The game is the file's only user: holding the lock for the whole run
    // spares every read the file-lock system calls (a read is then about 1 us).
    if (!Exec(db, "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", problem))
        return false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) {
        problem = sqlite3_errmsg(db);
        return false;
    }
    bool ok = sqlite3_step(check) == SQLITE_ROW &&
              std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!ok) problem = "integrity check failed";
    sqlite3_finalize(check);
    if (!ok) return false;
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
              "WITHOUT ROWID;",
              problem))
        return false;
    struct Prepared {
        sqlite3_stmt** out;
        const char* sql;
    };
    const Prepared statements[] = {
        {&select, "SELECT kind, value FROM settings WHERE key = ?1"},
        {&upsert,
         "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove, "DELETE FROM settings WHERE key = ?1"},
        {&removeAll, "DELETE FROM settings"},
    };
    for (const Prepared& p : statements) {
        if (sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.out, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return false;
        }
    }
    persistent = file != ":memory:";
    return true;
}

void SettingsStore::Close() {
    for (sqlite3_stmt** s : {&select, &upsert, &remove, &removeAll}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    persistent = false;
}

void SettingsStore::OpenInMemory() {
    std::filesystem::path keep = file;
    file = ":memory:";
    std::string problem;
    if (!Open(problem)) Debug::LogError("settings: even an in-memory store failed: {}", problem);
    file = keep;
    persistent = false;
}

void SettingsStore::MoveAside(const std::string& problem) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Debug::LogError("settings file {} cannot be created ({}); settings last only for this run", file.string(),
                        problem);
        OpenInMemory();
        return;
    }
    std::filesystem::path aside = file.string() + ".corrupt-" + Timestamp();
    for (int n = 2; std::filesystem::exists(aside, ec); ++n)
        aside = file.string() + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        Debug::LogError(
            "settings file {} is unreadable or corrupt ({}) and could not be moved aside to {} ({}); it is left "
            "untouched and settings last only for this run",
            file.string(), problem, aside.string(), ec.message());
        OpenInMemory();
        return;
    }
    // The journal files belong to the old file; they go with it.
    for (const char* extra : {"-wal", "-shm"}) {
        std::filesystem::path companion = file.string() + extra;
        if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, aside.string() + extra, ec);
    }
    Debug::LogError("settings file {} is unreadable or corrupt ({}); moved it to {} and starting from defaults",
                    file.string(), problem, aside.string());
    std::string again;
    if (!Open(again)) {
        Close();
        Debug::LogError("settings file {} cannot be created ({}); settings last only for this run", file.string(),
                        again);
        OpenInMemory();
    }
}

bool SettingsStore::Find(std::string_view key) const {
    if (!select) return false;
    BindKey(select, key);
    if (sqlite3_step(select) == SQLITE_ROW) return true;
    sqlite3_reset(select);
    return false;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    if (!Find(key)) return defaultValue;
    int value = sqlite3_column_int(select, 0) == kInt ? sqlite3_column_int(select, 1) : defaultValue;
    sqlite3_reset(select);
    return value;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    if (!Find(key)) return defaultValue;
    float value = sqlite3_column_int(select, 0) == kFloat ? static_cast<float>(sqlite3_column_double(select, 1))
                                                          : defaultValue;
    sqlite3_reset(select);
    return value;
}

std::string SettingsStore::GetString(std::string_view key, const std::string& defaultValue) const {
    if (!Find(key)) return defaultValue;
    std::string value = defaultValue;
    if (sqlite3_column_int(select, 0) == kString) {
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

void SettingsStore::Write(std::string_view key, int kind, sqlite3_stmt* bound) {
    BindKey(bound, key);
    if (bound == upsert) sqlite3_bind_int(bound, 2, kind);
    if (sqlite3_step(bound) != SQLITE_DONE)
        Debug::LogError("settings: writing \"{}\" to {} failed: {}", key, file.string(), sqlite3_errmsg(db));
    sqlite3_reset(bound);
}

void SettingsStore::SetInt(std::string_view key, int value) {
    if (!upsert) return;
    sqlite3_bind_int(upsert, 3, value);
    Write(key, kInt, upsert);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (!upsert) return;
    sqlite3_bind_double(upsert, 3, static_cast<double>(value));
    Write(key, kFloat, upsert);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    if (!upsert) return;
    sqlite3_bind_text(upsert, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    Write(key, kString, upsert);
}

void SettingsStore::DeleteKey(std::string_view key) {
    if (remove) Write(key, kInt, remove);
}

void SettingsStore::DeleteAll() {
    if (!removeAll) return;
    if (sqlite3_step(removeAll) != SQLITE_DONE)
        Debug::LogError("settings: clearing {} failed: {}", file.string(), sqlite3_errmsg(db));
    sqlite3_reset(removeAll);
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
            case kInt: all[name] = sqlite3_column_int(every, 2); break;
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
        store.reset();
        store = std::make_unique<SettingsStore>(DataFolder::Ensure() / "settings.db");
        openedGeneration = DataFolder::Generation();
    }
    return *store;
}

void Close() { Current().reset(); }

int GetInt(std::string_view key, int d) { return Store().GetInt(key, d); }
float GetFloat(std::string_view key, float d) { return Store().GetFloat(key, d); }
std::string GetString(std::string_view key, const std::string& d) { return Store().GetString(key, d); }
void SetInt(std::string_view key, int v) { Store().SetInt(key, v); }
void SetFloat(std::string_view key, float v) { Store().SetFloat(key, v); }
void SetString(std::string_view key, std::string_view v) { Store().SetString(key, v); }
bool HasKey(std::string_view key) { return Store().HasKey(key); }
void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void DeleteAll() { Store().DeleteAll(); }
nlohmann::json Snapshot() { return Store().Snapshot(); }

}  // namespace Settings

}  // namespace engine
