#include "engine/settings/SettingsFile.h"

#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <cstring>
#include <ctime>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/settings/PageStorage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* TableSql =
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";

// One way of opening the file, and why it failed.
struct Attempt {
    sqlite3* db = nullptr;
    int code = SQLITE_OK;  // primary result code of the failure
    std::string problem;
    bool staleJournal = false;  // read without the changes still in the -wal file

    bool Corrupt() const { return code == SQLITE_NOTADB || code == SQLITE_CORRUPT; }
    bool Busy() const { return code == SQLITE_BUSY || code == SQLITE_LOCKED; }
};

Attempt Failed(sqlite3* db, int code, std::string problem) {
    if (db) sqlite3_close(db);
    return Attempt{nullptr, code & 0xff, std::move(problem)};
}

Attempt FailedWithError(sqlite3* db, int rc) {
    std::string problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int code = db ? sqlite3_errcode(db) : rc;
    return Failed(db, code == SQLITE_OK ? rc : code, problem);
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Empty when the store's statements run on the file's settings table; a table
// of another schema reads as corruption, to be set aside like it.
Attempt CheckSchema(sqlite3* db) {
    for (const char* sql : SettingsSql::All) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
        sqlite3_finalize(s);
        if (rc == SQLITE_OK) continue;
        if ((rc & 0xff) != SQLITE_ERROR) return Attempt{nullptr, rc & 0xff, sqlite3_errmsg(db)};
        return Attempt{nullptr, SQLITE_CORRUPT,
                       std::string("its settings table is not the one this game keeps: ") + sqlite3_errmsg(db)};
    }
    return Attempt{};
}

// Empty when the file passes its quick check; otherwise the failure (a failed
// check reads as corruption).
Attempt CheckIntegrity(sqlite3* db) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) return Attempt{nullptr, sqlite3_errcode(db) & 0xff, sqlite3_errmsg(db)};
    rc = sqlite3_step(check);
    Attempt result;
    if (rc == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (!text || std::strcmp(text, "ok") != 0)
            result = Attempt{nullptr, SQLITE_CORRUPT, std::string("integrity check failed: ") + (text ? text : "")};
    } else {
        result = Attempt{nullptr, rc & 0xff, sqlite3_errmsg(db)};
    }
    sqlite3_finalize(check);
    return result;
}

#if defined(__EMSCRIPTEN__)
// In the page the file is in memory and reaches the browser's storage as whole
// copies taken between commits (PageStorage.h), which is what makes a commit
// atomic there: a journal file on the side would only be copied along, and a
// -wal file grows with every commit until a checkpoint, and every copy with it.
constexpr const char* JournalSql = "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=MEMORY;";
#else
constexpr const char* JournalSql = "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
#endif

Attempt OpenForWriting(const fs::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailedWithError(db, rc);
    // SQLite quietly falls back to reading a file it may not write.
    if (sqlite3_db_readonly(db, "main") == 1) return Failed(db, SQLITE_READONLY, "the file is read-only");
    sqlite3_busy_timeout(db, 250);
    // On the desktop, WAL with a sync on every commit: each write is on disk before it returns.
    // The game is the file's only user: holding the lock for the whole run
    // spares every read the file-lock system calls (a read is then about 1 us),
    // and taking the write lock now makes a second copy of the game find the
    // file in use at once rather than at its first write.
    if (!Exec(db, JournalSql)) return FailedWithError(db, SQLITE_ERROR);
    Attempt check = CheckIntegrity(db);
    if (check.code != SQLITE_OK) return Failed(db, check.code, check.problem);
    if (!Exec(db, TableSql) || !Exec(db, "BEGIN EXCLUSIVE; COMMIT;")) return FailedWithError(db, SQLITE_ERROR);
    Attempt schema = CheckSchema(db);
    if (schema.code != SQLITE_OK) return Failed(db, schema.code, schema.problem);
    return Attempt{db, SQLITE_OK, ""};
}

Attempt CopyIntoMemory(sqlite3* source) {
    sqlite3* mem = nullptr;
    int rc = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return FailedWithError(mem, rc);
    sqlite3_backup* backup = sqlite3_backup_init(mem, "main", source, "main");
    if (!backup) return FailedWithError(mem, SQLITE_ERROR);
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return Failed(mem, rc, sqlite3_errstr(rc));
    if (!Exec(mem, TableSql)) return FailedWithError(mem, SQLITE_ERROR);
    Attempt schema = CheckSchema(mem);
    if (schema.code != SQLITE_OK) return Failed(mem, schema.code, schema.problem);
    return Attempt{mem, SQLITE_OK, ""};
}

// A URI that opens the file without locks or journal files, which works in a
// folder that cannot be written (the -wal file is not read then).
std::string ImmutableUri(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    std::string uri = "file:";
    for (unsigned char c : (ec ? file : absolute).string()) {
        if (std::isalnum(c) || std::strchr("/-_.~", c))
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

bool NonEmptyFile(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    return !ec && size > 0;
}

// The file's values, read without writing anything, copied into memory.
Attempt ReadIntoMemory(const fs::path& file) {
    Attempt last{nullptr, SQLITE_CANTOPEN, "the file does not exist"};
    std::error_code ec;
    if (!fs::exists(file, ec)) return last;
    for (bool immutable : {false, true}) {
        sqlite3* source = nullptr;
        std::string name = immutable ? ImmutableUri(file) : file.string();
        int flags = SQLITE_OPEN_READONLY | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &source, flags, nullptr);
        if (rc != SQLITE_OK) {
            last = FailedWithError(source, rc);
            continue;
        }
        Attempt check = CheckIntegrity(source);
        Attempt copy = check.code == SQLITE_OK ? CopyIntoMemory(source) : check;
        sqlite3_close(source);
        if (copy.db) {
            copy.staleJournal = immutable && NonEmptyFile(file.string() + "-wal");
            return copy;
        }
        last = copy;
        if (last.Corrupt()) return last;
    }
    return last;
}

std::string Timestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

SettingsFile Fallback(StoreMode mode, std::string message) {
    Debug::LogError(message);
    return SettingsFile{SettingsFile::EmptyMemory(), mode, std::move(message)};
}

// Real corruption only: the bad file is kept under a new name, never overwritten.
SettingsFile MoveAside(const fs::path& file, const std::string& problem) {
    std::error_code ec;
    fs::path aside = file.string() + ".corrupt-" + Timestamp();
    for (int n = 2; fs::exists(aside, ec); ++n) aside = file.string() + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec)
        return Fallback(StoreMode::Unsaved,
                        fmt::format("settings file {} is corrupt ({}) and could not be moved aside to {} ({}); it is left "
                                    "untouched, and the game runs on defaults without saving this run",
                                    file.string(), problem, aside.string(), ec.message()));
    // The journal files belong to the old file; they go with it.
    for (const char* extra : {"-wal", "-shm"}) {
        fs::path companion = file.string() + extra;
        if (fs::exists(companion, ec)) fs::rename(companion, aside.string() + extra, ec);
        PageStorage::Changed(aside.string() + extra);
    }
    PageStorage::Changed(aside);
    std::string message = fmt::format("settings file {} is corrupt ({}); moved it to {} and starting from defaults",
                                      file.string(), problem, aside.string());
    Attempt again = OpenForWriting(file);
    if (!again.db)
        return Fallback(StoreMode::Unsaved,
                        message + fmt::format("; a new file cannot be made ({}), so progress will not be saved this run",
                                              again.problem));
    Debug::LogError(message);
    return SettingsFile{again.db, StoreMode::Saved, message};
}

// What the path is when it is there and not a regular file (links followed); empty otherwise.
std::string NotARegularFile(const fs::path& file) {
    std::error_code ec;
    fs::file_status st = fs::status(file, ec);
    switch (st.type()) {
        case fs::file_type::not_found:
        case fs::file_type::regular: return "";
        case fs::file_type::directory: return "a folder";
        case fs::file_type::character:
        case fs::file_type::block: return "a device";
        case fs::file_type::fifo: return "a pipe";
        case fs::file_type::socket: return "a socket";
        default: return ec ? ec.message() : "not a regular file";
    }
}

}  // namespace

sqlite3* SettingsFile::EmptyMemory() {
    sqlite3* mem = nullptr;
    sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (mem) Exec(mem, TableSql);
    return mem;
}

sqlite3* SettingsFile::CopyToMemory(sqlite3* source, std::string& problem) {
    Attempt copy = CopyIntoMemory(source);
    problem = copy.problem;
    return copy.db;
}

SettingsFile SettingsFile::Open(const fs::path& file) {
    // SQLite would open a device or a pipe, and make its journal beside it.
    if (std::string what = NotARegularFile(file); !what.empty())
        return Fallback(StoreMode::Unsaved,
                        fmt::format("settings file {} cannot be read: it is {}, not a regular file; it is left "
                                    "untouched, and the game runs on defaults without saving this run",
                                    file.string(), what));
    Attempt writable = OpenForWriting(file);
    if (writable.db) return SettingsFile{writable.db, StoreMode::Saved, ""};
    if (writable.Busy())
        return Fallback(StoreMode::InUse,
                        fmt::format("settings file {} is in use by another copy of the game ({}); nothing is read from "
                                    "it or saved to it",
                                    file.string(), writable.problem));
    if (writable.Corrupt()) return MoveAside(file, writable.problem);
    Attempt readable = ReadIntoMemory(file);
    if (readable.Corrupt()) return MoveAside(file, readable.problem);
    if (readable.db) {
        std::string message = fmt::format(
            "settings file {} cannot be written ({}); playing with the stored progress, but progress will not be "
            "saved this run",
            file.string(), writable.problem);
        if (readable.staleJournal)
            message += fmt::format(" (the latest changes, in {}-wal, need write access to be read; they are kept)",
                                   file.string());
        Debug::LogWarning(message);
        return SettingsFile{readable.db, StoreMode::ReadOnly, message};
    }
    std::error_code ec;
    if (!fs::exists(file, ec))
        return Fallback(StoreMode::Unsaved,
                        fmt::format("settings file {} cannot be created ({}); progress will not be saved this run",
                                    file.string(), writable.problem));
    return Fallback(StoreMode::Unsaved,
                    fmt::format("settings file {} cannot be read ({}; read-only: {}); it is left untouched, and the "
                                "game runs on defaults without saving this run",
                                file.string(), writable.problem, readable.problem));
}

}  // namespace engine
