#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "app/Play.h"
#include "app/RenderCheck.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "game/Game.h"

namespace {

bool ParseSize(const std::string& text, int& w, int& h) {
    int a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 16 || b < 16 || a > 8192 || b > 8192) return false;
    w = a;
    h = b;
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "bombtrail: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Bombtrail: run, steer and bomb your way to the finish."};
    bombtrail::RunOptions o;
    std::string size = "720x1280";
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed 1/60 s step and print a JSON report");
    auto* seconds = cli.add_option("--seconds", o.seconds, "Simulated seconds to run (headless)")->check(CLI::NonNegativeNumber);
    auto* frames = cli.add_option("--frames", o.frames, "Frames to run (headless)")->check(CLI::NonNegativeNumber);
    seconds->excludes(frames);
    cli.add_option("--screenshot", o.screenshot, "Run to --at seconds, save the frame as this PNG and exit");
    cli.add_option("--at", o.at, "Moment of the screenshot in simulated seconds")->check(CLI::NonNegativeNumber);
    cli.add_option("--size", size, "Size of the screenshot or window, WxH");
    cli.add_option("--data-dir", o.dataDir, "Folder for settings, analytics and remote configuration");
    cli.add_option("--remote-config", o.remoteConfig, "JSON file with the remote configuration values")
        ->check(CLI::ExistingFile);
    cli.add_option("--content", o.contentDir, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--seed", o.seed, "Seed of the random numbers");
    cli.add_option("--scene", o.scene,
                   "Build index of the first scene: 0 render check, 1 game, 2 runner track, 3 crowd, 4 state machine");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the built-in player tap start and steer until the level ends (with --headless)");
    auto* record = cli.add_option("--record", o.record, "Record every frame's input and frame time to this file");
    cli.add_option("--replay", o.replay, "Replay a recorded run")->check(CLI::ExistingFile)->excludes(record);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!ParseSize(size, o.width, o.height)) return Fail("--size wants WxH, for example 720x1280, not \"" + size + "\"");
    if (o.headless && !o.autoplay && o.screenshot.empty() && seconds->count() == 0 && frames->count() == 0 &&
        o.replay.empty())
        return Fail("--headless needs --seconds S or --frames N");
    o.hasSeed = cli.count("--seed") > 0;
    o.hasFrames = frames->count() > 0;
    o.hasSeconds = seconds->count() > 0;

    std::error_code ec;
    if (!std::filesystem::is_directory(o.contentDir, ec))
        return Fail("cannot read the content folder " + o.contentDir);
    engine::Resources::SetRoot(o.contentDir);
    if (!o.dataDir.empty()) {
        std::filesystem::create_directories(o.dataDir, ec);
        if (ec) return Fail("cannot use the data folder " + o.dataDir + ": " + ec.message());
    }

    engine::RegisterEngineComponents();
    try {
        return bombtrail::Run(o);
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
