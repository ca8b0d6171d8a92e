/*
 * Turns the command line into the RunOptions that a run is started from, or into an exit status
 * when no run should start. The small functions at the top build the checks that CLI11 applies to
 * an option's text while it parses. ParseOptions declares the options, ties together those that
 * need or exclude one another, and parses. What CLI11 cannot judge alone comes after that: the two
 * sides of the size, a headless run without an end, and which options were given at all. Later
 * steps read the counts and texts that parsing leaves behind, so they have to follow it.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/DecimalText.h"
#include "engine/settings/DataFolder.h"
#include "game/autoplay/AutoplayProfile.h"

namespace bombtrail {

namespace {

// A day of game clock: longer runs are typing mistakes, and every limit below
// stays far from where a frame count or a float could overflow.
constexpr double MostSeconds = 86400;
// The same day at 60 frames a second: 86400 * 60 = 5184000. The help and the error text of
// --frames spell that number out, so change them together with this.
constexpr long long MostFrames = 86400LL * 60;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Seconds of game clock from 0 to MostSeconds (no nan, no infinity).
CLI::Validator Seconds() {
    // A check answers with an empty text to accept the value and with the message to show
    // otherwise. The messages continue a sentence that starts with the option, hence "wants ...".
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Read as every number option is: plain decimal, the whole text (no spaces, hex or "inf").
            // The shape is checked as a float's, the bounds on the double the option holds.
            if (engine::ParseDecimalFloat(text)) {
                // Near 86400 neighbouring floats lie about 0.008 apart, so "86400.001" would round
                // to 86400 as a float and pass. As a double it stays above the limit and is
                // refused.
                double v = std::strtod(text.c_str(), nullptr);
                if (v >= 0 && v <= MostSeconds) return {};
            }
            return "wants seconds from 0 to 86400 (a day), not " + Quoted(text);
        },
        "SECONDS");
}

// A whole number from 0 to `most`, written in decimal digits only.
CLI::Validator Whole(unsigned long long most, const std::string& what) {
    // Both values are captured by copy because the check runs during parsing, long after this call
    // and the text passed as `what` are gone.
    return CLI::Validator(
        [most, what](std::string& text) -> std::string {
            unsigned long long v = 0;
            // Reading stops at the first character that is not a digit, so `end` must be the end
            // of the text: "12x" stops at the x and is refused. A minus sign is not read for an
            // unsigned number, so "-1" fails too. A number too big for 64 bits sets `ec`, which is
            // what bounds --seed, whose `most` is already the largest value.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (!text.empty() && ec == std::errc{} && end == text.data() + text.size() && v <= most) return {};
            return "wants " + what + ", not " + Quoted(text);
        },
        "N");
}

// A file that is read whole: a FIFO or a device in its place would hold the run up or feed it without end.
CLI::Validator PlainFile() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // With an error code these calls report failure by returning false instead of
            // throwing. Links are followed, so a link to a regular file passes.
            std::error_code ec;
            if (std::filesystem::is_regular_file(text, ec)) return {};
            if (!std::filesystem::exists(text, ec)) return "wants an existing file, not " + Quoted(text);
            return "wants a regular file, not " + Quoted(text) + " (a folder, FIFO or device)";
        },
        "FILE");
}

// An empty name has to stop here: the run takes an empty screenshot, record or data folder name to
// mean the option was not given, and would silently do without it.
CLI::Validator NotBlank(const std::string& what) {
    return CLI::Validator(
        [what](std::string& text) -> std::string { return text.empty() ? "wants " + what + ", not an empty name" : ""; },
        "");
}

// "720x1280": two sides of 16 to 8192 pixels (read without sscanf, whose overflow is undefined).
bool ParseSize(const std::string& text, int& w, int& h) {
    // The split is at the first x. "720x1280x2" leaves "1280x2" as the second side, where reading
    // stops at the x before the end, so the whole size is refused.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [](std::string_view digits, int& out) {
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
        return !digits.empty() && ec == std::errc{} && end == digits.data() + digits.size() && out >= 16 && out <= 8192;
    };
    std::string_view all(text);
    // Both sides are read into locals first, so `w` and `h` keep their values when either side is
    // bad.
    int a = 0, b = 0;
    if (!side(all.substr(0, x), a) || !side(all.substr(x + 1), b)) return false;
    w = a;
    h = b;
    return true;
}

// Written by hand, the exit statuses here must agree with ExitCode and Session::Finish in
// app/Play.cpp, and the scene numbers with the scenes registered there.
std::string Footer() {
    return "Scenes (--scene, by build index): 0 the render check, 1 the game (levels, HUD, finish zone), 2 the "
           "runner's own track (steering, speed pads, obstacles), 3 the crowd sample (drag to steer, buttons add and "
           "remove runners), 4 the state-machine sample (a cube and four state buttons).\n"
           "Time: seconds are game-clock seconds, the sum of the frame times: 1/60 s a frame headless and in a "
           "screenshot run, the real frame time in a window, the recorded ones in a replay.\n"
           "Every run prints a one-line JSON report when it ends (the game's state, level, money, high score and "
           "the run's tallies). SIGINT and SIGTERM end any run at the end of its frame.\n"
           "Exit status: 0 when the run ended as asked (with --autoplay: the level was won; with --screenshot: the "
           "picture was written), 1 on an error, 2 when --autoplay ended without a win, 3 when a change the run "
           "made could not be stored (the report's \"notSaved\" says why; the settings file keeps what was stored "
           "before, whole), 128 + N when signal N stopped the run.";
}

}  // namespace

// An option that is not given leaves its field in `o` alone, so the caller's values serve as the
// defaults. On false, `exitCode` is set and `o` may be partly filled; on true, `exitCode` is not
// touched.
bool ParseOptions(int argc, char** argv, RunOptions& o, int& exitCode) {
    CLI::App cli{"Bombtrail: run, steer and bomb your way to the finish.\n"
                 "With no options the game opens a 720x1280 window and plays until the window is closed."};
    cli.footer(Footer());
    // The default is kept as text so that it goes through ParseSize like a given size, which then
    // sets width and height on every successful parse.
    std::string size = "720x1280";
    cli.add_flag("--headless", o.headless,
                 "No window: run at fixed 1/60 s frames as fast as possible; needs --seconds, --frames, "
                 "--autoplay or --replay");
    auto* seconds = cli.add_option("--seconds", o.seconds,
                                   "End the run after this many seconds of game clock, in a window or headless "
                                   "(0 to 86400; default: a window runs until closed, --autoplay stops at 600)")
                        ->check(Seconds());
    auto* frames = cli.add_option("--frames", o.frames,
                                  "End the run after this many frames, in a window or headless (0 to 5184000)")
                       ->check(Whole(MostFrames, "a number of frames from 0 to 5184000"));
    seconds->excludes(frames);
    // A screenshot run ends at its --at moment, so a second limit in seconds or frames is refused.
    auto* shot = cli.add_option("--screenshot", o.screenshot,
                                "Run at 1/60 s frames in a hidden window to the --at moment, save that frame as this "
                                "PNG and exit (no display needed)")
                     ->check(NotBlank("a file name for the picture"))
                     ->excludes(seconds)
                     ->excludes(frames);
    cli.add_option("--at", o.at, "Game-clock moment of the screenshot (0 to 86400; default 0: the first frame)")
        ->check(Seconds())
        ->needs(shot);
    cli.add_option("--size", size,
                   "Window or screenshot size in pixels, WxH, each side 16 to 8192 (default 720x1280); a headless "
                   "run lays the screen out for it too");
    // The folder shown is looked up now, before any --data-dir is applied, so the help names the
    // default for this machine.
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for settings, analytics and remote configuration, created when missing (default: "
                   "$BOMBTRAIL_DATA_DIR, else $XDG_DATA_HOME/bombtrail, else ~/.local/share/bombtrail; here " +
                       engine::DataFolder::Path().string() + ")")
        ->check(NotBlank("a folder name"));
    cli.add_option("--remote-config", o.remoteConfig,
                   "JSON file with the remote configuration values (default: remote_config.json in the data folder)")
        ->check(PlainFile());
    // The folder check runs on a given value; the default shown in the help is not checked here.
    cli.add_option("--content", o.contentDir, "Content folder (default: " + o.contentDir + ")")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", o.seed,
                   "Seed of the random numbers, 0 to 18446744073709551615 (default: a fresh one each run; a "
                   "replay's own)")
        ->check(Whole(UINT64_MAX, "a whole number from 0 to 18446744073709551615"));
    // The limit is the largest 32-bit int, since the session holds the index in an int. Whether a
    // scene has that index is found out later, when the session is made.
    cli.add_option("--scene", o.scene, "Build index of the first scene (default 1, the game; a replay's own)")
        ->check(Whole(2147483647, "a build index (see Scenes below)"));
    auto* autoplay = cli.add_flag("--autoplay", o.autoplay,
                 "The built-in player taps start and steers: headless it plays the level to its end, in a window or "
                 "a screenshot run it plays while you watch");
    bool noShop = false;
    cli.add_flag("--no-shop", noShop,
                 "With --autoplay: the built-in player buys no upgrades and plays on what the data folder holds "
                 "(to see what a level asks of a player with no upgrades)")
        ->needs(autoplay);
    cli.add_option("--autoplay-profile", o.autoplayProfile,
                   std::string("With --autoplay: how well the built-in player plays, one of ") +
                       Tessarin::AutoplayProfile::Names() +
                       " (default expert: it sees at once, steers onto its line and taps the wheel on its best "
                       "slice; person: it acts 0.3 s after it sees, misjudges its line a little and taps the wheel "
                       "at a random moment of the seeded random numbers)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (Tessarin::AutoplayProfile::Named(text)) return "";
                return std::string("wants one of ") + Tessarin::AutoplayProfile::Names() + ", not " + Quoted(text);
            },
            "NAME"))
        ->needs(autoplay);
    auto* record = cli.add_option("--record", o.record,
                                  "Write every frame's input and frame time to this file, in a window or headless")
                       ->check(NotBlank("a file name for the record"));
    // The built-in player is excluded because Session::Step would put its input in place of the
    // recorded one.
    cli.add_option("--replay", o.replay,
                   "Play a recorded run's frames back (its scene and seed unless --seed is given); headless it ends "
                   "with the record")
        ->check(PlainFile())
        ->excludes(record)
        ->excludes(autoplay);
    cli.add_flag("--time-to-first-frame", o.timeToFirstFrame,
                 "In a window: after the first frame is shown, print to stderr how long it took from the start of the "
                 "program (and the steady clock's reading then, for timing from outside)");
    cli.add_flag("--frame-split", o.frameSplit,
                 "In a window: at the end, print to stderr where a frame's time went on average (input, step, "
                 "submitting the drawing, the GL driver's drawing, showing it); waits for the drawing before each "
                 "swap to tell them apart");
    // The value is a rate that the window run turns into a goal per frame, 60 giving 1/60 s. It
    // does so just for values above 0, so 0 never reaches the division.
    cli.add_option("--dynamic-resolution", o.dynamicResolutionFps,
                   "In a window: when frames run slower than FPS frames a second, draw the 3D view into fewer pixels "
                   "(down to half the width and height, stretched to the window; the HUD stays sharp) and back up "
                   "when there is time to spare (0 to 480; default 0: off, always full size)")
        ->check(Whole(480, "frames a second from 0 (off) to 480"));
    // The folder after --check-content is optional, so it gets a variable of its own: the option's
    // count tells whether a check was asked for, and an empty `checkDir` that no folder came with
    // it.
    std::string checkDir;
    auto* check = cli.add_option("--check-content", checkDir,
                                 "Load every content file, scene and level of DIR (default: the --content folder) "
                                 "headless, print each problem with its file, entry and field, and exit 1 if any")
                      ->expected(0, 1)
                      ->check(CLI::ExistingDirectory);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help; exit() prints the help or the error and returns 0 for the
        // help. Its other codes are folded into 1, the error status the footer promises.
        exitCode = cli.exit(e) == 0 ? 0 : 1;
        return false;
    }
    auto fail = [&exitCode](const std::string& message) {
        std::fprintf(stderr, "bombtrail: %s\n", message.c_str());
        exitCode = 1;
        return false;
    };
    if (!ParseSize(size, o.width, o.height))
        return fail("--size wants WxH with each side from 16 to 8192, for example 720x1280, not " + Quoted(size));
    // Without a window to close, fixed steps with no input would go on until a signal came. Counts
    // are tested rather than values because --frames 0 is a valid limit. A screenshot needs no
    // limit, as --at ends it.
    if (o.headless && !o.autoplay && o.screenshot.empty() && seconds->count() == 0 && frames->count() == 0 &&
        o.replay.empty())
        return fail("--headless needs --seconds S, --frames N, --autoplay or --replay FILE");
    o.shop = !noShop;
    o.checkContent = check->count() > 0;
    if (!checkDir.empty()) {
        // Naming both folders is refused even when they are the same. A bare --check-content
        // together with --content DIR is fine and checks DIR.
        if (cli.count("--content") > 0) return fail("give the folder to check once: --check-content DIR or --content DIR");
        o.contentDir = checkDir;
    }
    // These flags keep "not given" apart from a given 0: seed 0 is a real seed, and --frames 0
    // ends the run before its first frame, while no --frames sets no frame limit.
    o.hasSeed = cli.count("--seed") > 0;
    o.hasFrames = frames->count() > 0;
    o.hasSeconds = seconds->count() > 0;
    return true;
}

}  // namespace bombtrail
