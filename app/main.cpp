/*
 * Starts the program: it reads the options, checks the folders, registers the engine's components,
 * then runs either the content check or the game, whose result becomes the exit code. A failure
 * caught here is printed to standard error and gives 1.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/ContentCheck.h"
#include "app/Options.h"
#include "app/Play.h"
#include "engine/Engine.h"
#include "engine/core/Resources.h"
#include "engine/run/StopSignal.h"

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "bombtrail: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // First of all, so no window library installs handlers of its own.
    engine::StopSignal::Install();
    bombtrail::RunOptions o;  // notes the start time first
    int exitCode = 0;
    if (!bombtrail::ParseOptions(argc, argv, o, exitCode)) return exitCode;

    std::error_code ec;
    // Passing ec makes a failed lookup return false instead of throwing outside the try block
    // below.
    if (!std::filesystem::is_directory(o.contentDir, ec))
        return Fail("cannot read the content folder " + o.contentDir);
    engine::Resources::SetRoot(o.contentDir);
    if (!o.dataDir.empty()) {
        std::filesystem::create_directories(o.dataDir, ec);
        // An existing folder also makes create_directories return false, so only ec tells of
        // failure.
        if (ec) return Fail("cannot use the data folder " + o.dataDir + ": " + ec.message());
    }

    engine::RegisterEngineComponents();
    try {
        return o.checkContent ? bombtrail::CheckContent() : bombtrail::Run(o);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
