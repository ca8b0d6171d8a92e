/*
 * Gives the fuzz targets a temporary folder and a content copy inside it. Setup must come first,
 * because the other paths are built on the scratch path it stores.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/settings/DataFolder.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
fs::path& ScratchPath() {
    static fs::path path;
    return path;
}

void RemoveScratch() {
    // The error code keeps a failed removal from throwing during exit.
    std::error_code ec;
    if (!ScratchPath().empty()) fs::remove_all(ScratchPath(), ec);
}
}  // namespace

void Setup() {
    std::string pattern = (fs::temp_directory_path() / "bombtrail-fuzz-XXXXXX").string();
    // mkdtemp replaces the X characters in the buffer itself, so the pattern must be writable.
    // This call also creates the static path before the exit handler is registered, so the handler
    // runs before the path is destroyed.
    ScratchPath() = mkdtemp(pattern.data());
    std::atexit(RemoveScratch);
    fs::create_directories(Scratch() / "data");
    engine::DataFolder::Set(Scratch() / "data");
    // Most inputs are rejected with a warning; only errors are worth the noise.
    engine::Debug::SetConsoleLevel(std::getenv("BOMBTRAIL_FUZZ_VERBOSE") ? engine::LogLevel::Verbose
                                                                        : engine::LogLevel::Error);
}

const fs::path& Scratch() { return ScratchPath(); }

const fs::path& ContentCopy() {
    // The static initialiser runs once, so later calls just return the path.
    static const fs::path copy = [] {
        fs::path to = Scratch() / "content";
        fs::copy(BOMBTRAIL_CONTENT_DIR, to, fs::copy_options::recursive);
        fs::create_directories(to / "Fuzz");
        engine::Resources::SetRoot(to);
        return to;
    }();
    return copy;
}

void WriteFile(const fs::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
