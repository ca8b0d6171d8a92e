#pragma once
#include <filesystem>

namespace engine {

// In the browser the data folder lives in the page's memory and is copied to
// the browser's storage by the page (web/PageStorage.js). A commit there only
// counts as done once the page holds a copy the browser keeps, so the store
// reports every file a commit changed, and the page copies it before the
// frame that made the commit ends. On the desktop a commit is on disk when it
// returns, and these do nothing.
namespace PageStorage {
#if defined(__EMSCRIPTEN__)
// `file` was written, created or removed.
void Changed(const std::filesystem::path& file);
// The store's database and the journal files SQLite may keep beside it.
void StoreCommitted(const std::filesystem::path& database);
#else
inline void Changed(const std::filesystem::path&) {}
inline void StoreCommitted(const std::filesystem::path&) {}
#endif
}  // namespace PageStorage

}  // namespace engine
