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
struct SettingsFile {
    sqlite3* db = nullptr;  // owned by the caller; null only when even a memory database fails
    StoreMode mode = StoreMode::Unsaved;
    std::string message;

    static SettingsFile Open(const std::filesystem::path& file);
};

}  // namespace engine
