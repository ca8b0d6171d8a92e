/*
 * Gives fuzz targets a throwaway place to work and a way to play the game scene from a known
 * state. Setup makes the scratch folder whose path the other helpers read from one shared static,
 * so it must run before Scratch or ContentCopy.
 */
#include "fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/run/FrameInput.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/RunTally.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {
fs::path& ScratchPath() {
    static fs::path path;
    return path;
}

void RemoveScratch() {
    std::error_code ec;
    if (!ScratchPath().empty()) fs::remove_all(ScratchPath(), ec);
}
}  // namespace

void Setup() {
    std::string pattern = (fs::temp_directory_path() / "bombtrail-fuzz-XXXXXX").string();
    // mkdtemp fills in the trailing X characters in place, so it needs a writable string; the
    // result is a new folder for this process.
    ScratchPath() = mkdtemp(pattern.data());
    // Registered after the static path was first used, so at exit it runs before that path is
    // destroyed.
    std::atexit(RemoveScratch);
    fs::create_directories(Scratch() / "data");
    engine::DataFolder::Set(Scratch() / "data");
    // Most inputs are rejected with a warning; only errors are worth the noise.
    engine::Debug::SetConsoleLevel(std::getenv("BOMBTRAIL_FUZZ_VERBOSE") ? engine::LogLevel::Verbose
                                                                        : engine::LogLevel::Error);
}

const fs::path& Scratch() { return ScratchPath(); }

const fs::path& ContentCopy() {
    // The copying and the switch of the content root happen once, on the first call. Files written
    // into the copy stay there for later inputs.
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
    // Truncating matters when the same file is written again: a shorter input must not keep the
    // tail of a longer one.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void PlayGameScene(int money, double gameSeconds) {
    // This state outlives a Runtime, so it is cleared first to keep one run from affecting the
    // next.
    Tessarin::Main::CORE::Clear();
    Tessarin::Main::RunTally::Reset();
    engine::Settings::DeleteAll();
    engine::Assets::UnloadAll();
    if (money > 0) engine::Settings::SetInt("Money", money);
    {
        // The inner block destroys the runtime before the clearing and unloading that follow it.
        engine::Runtime rt;
        engine::InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        // Coarse frames: the physics keeps its own fixed step, the rest of a frame's work is done less often.
        auto coarse = [&rt](const engine::FrameInput& f) {
            engine::FrameInput frame = f;
            frame.dt = 0.1f;
            engine::StepWithInput(rt, frame);
        };
        try {
            // The wheel is claimed only when the level was played to its end.
            if (Tessarin::PlayLevelToItsEnd(rt, gameSeconds, coarse)) Tessarin::ClaimTheWheel(rt, 30, coarse);
        } catch (const Tessarin::NothingToWin&) {
            // A scene with no level to win is refused, as the app refuses it.
        }
    }
    Tessarin::Main::CORE::Clear();
    engine::Assets::UnloadAll();
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
