#pragma once
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine {

// How far the settings store could use its file.
enum class StoreMode {
    Saved,     // reads and writes the file; every write is on disk before it returns
    ReadOnly,  // the file could be read but not written: its values were copied into
               // memory, and changes last only for this run
    InUse,     // another copy of the game holds the file: nothing read, nothing saved
    Unsaved,   // no usable file (cannot be created or read, or corrupt and could not be
               // moved aside): defaults, and nothing saved
};

// Opens the settings database for the store. Only real corruption (not a
// database, or a failed integrity check) moves a file aside; a file or folder
// that cannot be written, or an I/O error, leaves the file untouched. What
// happened is logged, naming the file, and kept in `message`.
//
// A file whose settings table the store's statements cannot run on (one made
// by something else, or by another version of the table) is corrupt for the
// game: set aside the same way. A path that is not a regular file (a folder, a
// device, a pipe, or a link to one) is refused and left alone.
struct SettingsFile {
    sqlite3* db = nullptr;  // owned by the caller; null only when even a memory database fails
    StoreMode mode = StoreMode::Unsaved;
    std::string message;

    static SettingsFile Open(const std::filesystem::path& file);
    // A database in memory holding what `source` holds; null with `problem` set when it cannot be made.
    static sqlite3* CopyToMemory(sqlite3* source, std::string& problem);
    // An empty settings table in memory (null only when even that fails).
    static sqlite3* EmptyMemory();
};

// The statements the store runs on its table.
namespace SettingsSql {
inline constexpr const char* Select = "SELECT kind, value FROM settings WHERE key = ?1";
// A write of the value a key already holds changes nothing, so it counts no change.
inline constexpr const char* Upsert =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value "
    "WHERE kind IS NOT excluded.kind OR value IS NOT excluded.value";
inline constexpr const char* Remove = "DELETE FROM settings WHERE key = ?1";
inline constexpr const char* RemoveAll = "DELETE FROM settings";
inline constexpr const char* All[] = {Select, Upsert, Remove, RemoveAll};
}  // namespace SettingsSql

}  // namespace engine
