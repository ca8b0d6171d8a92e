// The browser build's half of PageStorage.h; the desktop has nothing here.
#if defined(__EMSCRIPTEN__)
#include "engine/settings/PageStorage.h"

#include <emscripten.h>

#include <string>

// Module.bombtrailChanged is set by web/PageStorage.js; a page without it (a
// test harness) keeps the files in memory only.
EM_JS(void, BombtrailPageFileChanged, (const char* path), {
    if (Module.bombtrailChanged) Module.bombtrailChanged(UTF8ToString(path));
});

namespace engine::PageStorage {

void Changed(const std::filesystem::path& file) { BombtrailPageFileChanged(file.c_str()); }

void StoreCommitted(const std::filesystem::path& database) {
    Changed(database);
    // Absent ones are noted too: a copy put back later must not meet an older -wal file.
    for (const char* extra : {"-journal", "-wal"}) Changed(database.string() + extra);
}

}  // namespace engine::PageStorage
#endif
