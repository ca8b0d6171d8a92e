/*
 * Runs the built game as a separate process and checks what its caller sees: the exit status, the
 * JSON report on standard output and the messages on standard error. Start sends both outputs to
 * files, Wait collects the ended process and reads them back, and Run joins the two. Runs of one
 * test normally share a data folder, so a later run meets the progress an earlier one stored.
 * Expected statuses are 0 for success, 1 for a refusal or error, 2 for autoplay cut short of a
 * win, 3 for a win that could not be stored, and 128 plus the signal number after a stop signal.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "engine/settings/Settings.h"
#include "tests/settings/TempDataFolder.h"
#include "tests/settings/Unwritable.h"

// POSIX leaves this declaration to the program. Start reads the list to pass the test's own
// environment on to the game.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The game started as a player would start it, with its own fresh data folder.
class CommandLineTest : public ::testing::Test {
protected:
    // What is left of a run once Wait has collected it: its status and the full text of both
    // outputs.
    struct Ended {
        int code = -1;          // the exit status, or -1 when a signal killed it
        std::string out, err;
        // Parses the last line of the output, so lines printed before the report do no harm. Parse
        // errors do not throw: they give a discarded value, for which is_object() is false.
        nlohmann::json Report() const {
            // The search starts at size - 2 to step over the newline that ends the output. For
            // "a\n{}\n", 5 characters, it starts at index 3, finds the newline at 1 and keeps
            // "{}\n". With a single line nothing is found, and npos + 1 wraps to 0, which keeps
            // the whole text.
            std::string last = out.substr(out.find_last_of('\n', out.size() - 2) + 1);
            return nlohmann::json::parse(last, nullptr, false);
        }
    };

    // Launches the game and returns at once; the pid must go to Wait, which reaps the process.
    // Each start truncates outFile and errFile, so two runs alive together need different file
    // names.
    pid_t Start(std::vector<std::string> args) {
        args.insert(args.begin(), BOMBTRAIL_APP);
        // A test that names its own --data-dir keeps it, even an empty one; the others get the
        // fixture's folder, so no run falls back to the player's real data.
        if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) {
            args.push_back("--data-dir");
            args.push_back(data.path.string());
        }
        // The pointers lead into the strings of `args`, so that vector must not change from here
        // until the process is spawned. The closing null marks the end of the list.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Files instead of pipes: a game that prints a lot cannot block on a full pipe while the
        // test is waiting for it to end.
        posix_spawn_file_actions_addopen(&files, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // No display needed: windows are drawn offscreen.
        std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen"};
        // Copies the parent's environment except its own SDL_VIDEODRIVER, which would otherwise
        // stand beside the offscreen entry as a second value for the same name.
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("SDL_VIDEODRIVER=", 0) != 0) env.emplace_back(*e);
        // Taken after `env` is complete, because a growing vector moves its strings and would
        // leave earlier pointers dangling.
        std::vector<char*> envp;
        for (auto& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        pid_t pid = -1;
        // posix_spawn returns the error number itself, 0 for success, and takes argv[0] as a path
        // without searching PATH.
        int failed = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        EXPECT_EQ(failed, 0) << "cannot start " << argv[0];
        return pid;
    }

    // `patience` guards against a run that ignores its stop signal: it is killed and
    // reported, rather than left to hang the suite.
    Ended Wait(pid_t pid, std::chrono::seconds patience = std::chrono::seconds(0)) {
        // The code starts at -1 and is replaced only after a normal exit, so a run killed by a
        // signal can never pass for one that returned a status.
        Ended e;
        int status = 0;
        // Zero patience, the default, blocks until the process ends. A positive one polls every 20
        // ms, since waitpid with WNOHANG returns 0 while the child is still running.
        if (patience.count() > 0) {
            auto giveUp = std::chrono::steady_clock::now() + patience;
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > giveUp) {
                    kill(pid, SIGKILL);
                    // Even a killed child has to be waited for, or it would remain as a zombie.
                    // SIGKILL cannot be caught, so this wait is short, and the code stays -1.
                    waitpid(pid, &status, 0);
                    ADD_FAILURE() << "the run went on after its stop signal";
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        } else {
            waitpid(pid, &status, 0);
        }
        if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
        // Read after the process has ended, when its output is complete.
        e.out = Read(outFile);
        e.err = Read(errFile);
        return e;
    }

    // For runs that end by themselves: there is no time limit, so the arguments must give the run
    // an end or make the game refuse them.
    Ended Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

    // Waits until the game took over `signal`, so sending it tests the game's loop, not process start.
    static void WaitForHandler(pid_t pid, int signal) {
        // Polls every 10 ms until the process either catches the signal or has ended. It relies on
        // Linux's /proc.
        for (;;) {
            // Zeroed so that si_pid stays 0 when WNOHANG finds no ended child. WNOWAIT leaves an
            // ended child unreaped, so that Wait can still collect its status.
            siginfo_t ended{};
            if (waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid)
                return;  // it ended on its own: Wait tells how
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            std::string line;
            // SigCgt is a hexadecimal mask of the caught signals, with signal n at bit n - 1.
            // SIGTERM is 15 and so bit 14, 0x4000; SIGINT is 2 and so bit 1, 0x2. The 7 characters
            // cut off are the label, and stoull skips the blank after it.
            while (std::getline(status, line))
                if (line.rfind("SigCgt:", 0) == 0 && (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1)
                    return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A data folder whose remote configuration and analytics log are FIFOs no one writes or reads.
    fs::path FifoFolder() {
        // May be called more than once in a test: an existing folder and existing FIFOs are kept,
        // since mkfifo fails on a name already taken. Opening a FIFO normally blocks until the
        // other end is opened too, which is what makes these files a trap for a careless reader or
        // writer.
        fs::path folder = data.path / "fifos";
        fs::create_directories(folder);
        for (const char* name : {"remote_config.json", "analytics.jsonl"}) {
            if (!fs::exists(folder / name)) {
                EXPECT_EQ(mkfifo((folder / name).c_str(), 0600), 0) << name;
            }
        }
        return folder;
    }

    // Declared before the two file names because they are built from its path, and members are
    // initialised in order of declaration.
    TempDataFolder data;
    fs::path outFile = data.path / "stdout.txt", errFile = data.path / "stderr.txt";
};

// Each case must end with status 1, its message on standard error and nothing on standard output.
TEST_F(CommandLineTest, BadValuesAreRefusedWithAPlainMessage) {
    // Its first line is empty and its second is a frame, so there is no header where one must
    // stand.
    fs::path badReplay = data.path / "bad.jsonl";
    std::ofstream(badReplay) << "\n{\"dt\":0.016}\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The messages are searched for as parts of the error text, so most give just the start; those
    // quoting the value also check that the bad input is shown back. Several values sit right at a
    // limit: 86400.5 is half a second over a day, and 5184001 is one more than 86400 seconds of 60
    // frames.
    const Case cases[] = {
        {{"--headless", "--seconds", "nan"}, "--seconds: wants seconds from 0 to 86400"},
        {{"--headless", "--seconds", "inf"}, "--seconds: wants seconds"},
        {{"--headless", "--seconds", "1e300"}, "--seconds: wants seconds"},
        {{"--headless", "--seconds", "86400.5"}, "--seconds: wants seconds"},
        {{"--headless", "--seconds", "-1"}, "--seconds: wants seconds from 0 to 86400 (a day), not \"-1\""},
        {{"--headless", "--autoplay", "--seconds", "1e300"}, "--seconds: wants seconds"},
        {{"--screenshot", "x.png", "--at", "1e300"}, "--at: wants seconds"},
        {{"--at", "3"}, "--at requires --screenshot"},
        {{"--headless", "--frames", "-1"}, "--frames: wants a number of frames"},
        {{"--headless", "--frames", "5184001"}, "--frames: wants a number of frames"},
        {{"--headless", "--frames", "1", "--seed", "-1"}, "--seed: wants a whole number"},
        {{"--headless", "--frames", "1", "--scene", "99999999999"}, "--scene: wants a build index"},
        {{"--headless", "--frames", "1", "--scene", "7"}, "no scene has build index 7"},
        {{"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir: wants a folder name"},
        {{"--headless", "--frames", "1", "--record", ""}, "--record: wants a file name"},
        {{"--screenshot", ""}, "--screenshot: wants a file name"},
        {{"--headless", "--frames", "1", "--size", "9000x10"}, "--size wants WxH"},
        {{"--headless", "--frames", "1", "--size", "99999999999x10"}, "--size wants WxH"},
        {{"--headless", "--autoplay", "--replay", badReplay.string()}, "--autoplay excludes --replay"},
        {{"--headless", "--seconds", "1", "--no-shop"}, "--no-shop requires --autoplay"},
        {{"--headless", "--seconds", "1", "--autoplay-profile", "person"}, "--autoplay-profile requires --autoplay"},
        {{"--headless", "--autoplay", "--autoplay-profile", "Person"},
         "--autoplay-profile: wants one of expert, person, not \"Person\""},
        {{"--headless", "--frames", "1", "--dynamic-resolution", "481"}, "--dynamic-resolution: wants frames a second"},
        {{"--headless", "--frames", "1", "--dynamic-resolution", "-60"}, "--dynamic-resolution: wants frames a second"},
        {{"--headless"}, "--headless needs --seconds S, --frames N, --autoplay or --replay FILE"},
        // Every number option is read one way: plain decimal, the whole text.
        {{"--headless", "--seconds", "0x10"}, "--seconds: wants seconds from 0 to 86400 (a day), not \"0x10\""},
        {{"--headless", "--seconds", " 2"}, "--seconds: wants seconds"},
        {{"--headless", "--seconds", "2 "}, "--seconds: wants seconds"},
        {{"--headless", "--seconds", "+2"}, "--seconds: wants seconds"},
        {{"--headless", "--frames", " 3"}, "--frames: wants a number of frames"},
        {{"--screenshot", "x.png", "--at", "0x10"}, "--at: wants seconds"},
        {{"--headless", "--autoplay", "--scene", "0"},
         "--autoplay plays a level to its end, and in scene 0 there is no level (no LevelManager)"},
        {{"--headless", "--autoplay", "--scene", "2"},
         "--autoplay plays a level to its end, and in scene 2 the level has no finish zone, so it cannot be won"},
        {{"--headless", "--frames", "1", "--remote-config", "/dev/zero"},
         "--remote-config: wants a regular file, not \"/dev/zero\""},
        {{"--headless", "--replay", badReplay.string()}, "line 1: the first line must be the record's header"},
    };
    for (const Case& c : cases) {
        Ended e = Run(c.args);
        // A label for failures: the first, second and last arguments, enough to tell the cases
        // apart without printing long command lines.
        std::string shown = c.args[0] + " " + (c.args.size() > 1 ? c.args[1] + " " + c.args.back() : "");
        EXPECT_EQ(e.code, 1) << shown << ": " << e.err;
        EXPECT_NE(e.err.find(c.message), std::string::npos) << shown << " says: " << e.err;
        // The bound keeps a refusal to a plain message: a long help text printed with it would
        // fail here.
        EXPECT_LT(e.err.size(), 400u) << shown << " says too much: " << e.err;
        EXPECT_EQ(e.out, "") << shown << ": no run, no report";
    }
}

// Without a player the game stays in PreGame, so the tallies must be 0 however long the clock
// runs.
TEST_F(CommandLineTest, HeadlessSecondsAreGameClockAndTheReportNamesTheGameState) {
    Ended e = Run({"--headless", "--seconds", "0.5"});
    ASSERT_EQ(e.code, 0) << e.err;
    nlohmann::json report = e.Report();
    // Headless frames have a fixed length of 1/60 s: 0.5 s times 60 is 30 frames, on a fast
    // machine or a slow one.
    EXPECT_EQ(report["frames"], 30) << e.out;
    EXPECT_EQ(report["state"], "PreGame");
    EXPECT_EQ(report["level"], 0);
    EXPECT_EQ(report["money"], 0);
    for (const char* tally : {"bombsThrown", "containersDestroyed", "moneyEarned", "obstacleHits"})
        EXPECT_EQ(report[tally], 0) << tally;

    Ended check = Run({"--headless", "--frames", "3", "--scene", "0"});
    ASSERT_EQ(check.code, 0) << check.err;
    EXPECT_EQ(check.Report()["state"], "NoGame") << "the render check has no game";
}

TEST_F(CommandLineTest, AWindowedRunEndsOnTheGameClockAndReportsToo) {
    // A window's frames last as long as they really take, so 2 s are 120 frames
    // only at exactly 60 frames a second; the game clock ends the run either way.
    Ended e = Run({"--seconds", "2", "--size", "90x160"});
    ASSERT_EQ(e.code, 0) << e.err;
    nlohmann::json report = e.Report();
    // Stops the test here if the report did not parse, because reading numbers out of a value that
    // is no object would throw.
    ASSERT_TRUE(report.is_object()) << e.out;
    EXPECT_GE(report["seconds"].get<double>(), 2) << e.out;
    EXPECT_LE(report["seconds"].get<double>(), 2 + 0.25) << "ends within one (clamped) frame of the limit: " << e.out;
    EXPECT_EQ(report["state"], "PreGame");
}

// The first second of a window (shaders compiling, pictures loading) is left out of the split.
TEST_F(CommandLineTest, AWindowedRunSaysWhereItsFramesWentAfterItsFirstSecond) {
    // The two sides of the boundary: 60 frames are all left out and give 0 counted, while 61 leave
    // exactly 1.
    for (auto [frames, counted] : {std::pair{"60", "over 0 frames"}, std::pair{"61", "over 1 frames"}}) {
        Ended e = Run({"--frames", frames, "--size", "90x160", "--frame-split"});
        ASSERT_EQ(e.code, 0) << e.err;
        EXPECT_EQ(e.Report()["frames"], std::stoi(frames)) << e.out;
        EXPECT_NE(e.err.find(std::string("frame split ") + counted), std::string::npos) << frames << ": " << e.err;
        // The blanks on both sides make each name match as a whole word, so "all" is not found
        // inside a longer one.
        for (const char* part : {"input", "step", "submit", "drawing", "present", "all"})
            EXPECT_NE(e.err.find(std::string(" ") + part + " "), std::string::npos) << part << ": " << e.err;
    }
    Ended plain = Run({"--frames", "61", "--size", "90x160"});
    EXPECT_EQ(plain.err.find("frame split"), std::string::npos) << "only when asked: " << plain.err;
}

// A goal no machine here keeps to: the 3D view is drawn smaller and stretched, and the run goes on.
TEST_F(CommandLineTest, AWindowedRunWithADynamicResolutionPlaysOnAtASmallerView) {
    // 480 is accepted here, while the refusal test has 481 turned down. What is checked is that
    // the run completes its 120 frames; the size of the view is not measured.
    Ended e = Run({"--frames", "120", "--size", "90x160", "--dynamic-resolution", "480"});
    ASSERT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(e.Report()["frames"], 120) << e.out;
}

TEST_F(CommandLineTest, AutoplayExitsZeroOnlyForAWin) {
    // The limit cuts autoplay off before the level is over. That is neither a success nor an
    // error, hence a status of its own, and a report is still printed.
    Ended cut = Run({"--headless", "--autoplay", "--seconds", "2"});
    EXPECT_EQ(cut.code, 2) << "two seconds are not enough to win: " << cut.out;
    EXPECT_NE(cut.Report()["state"], "Win");

    // No --seconds here: the run ends when the level does.
    Ended won = Run({"--headless", "--autoplay"});
    EXPECT_EQ(won.code, 0) << won.out << won.err;
    EXPECT_EQ(won.Report()["state"], "Win");
    EXPECT_GT(won.Report()["bombsThrown"].get<int>(), 0);
}

TEST_F(CommandLineTest, AWinThatCannotBeStoredSaysSoInItsReportAndItsExitStatus) {
    // Creates the store first, so that there is a file to make unwritable and contents to compare
    // with at the end.
    Ended first = Run({"--headless", "--frames", "2"});
    ASSERT_EQ(first.code, 0) << first.err;
    EXPECT_FALSE(first.Report().contains("notSaved")) << first.out;
    const fs::path file = data.path / "settings.db";
    const std::string before = Read(file);
    {
        Unwritable locked(file);
        if (!locked.Ok()) GTEST_SKIP() << "this file system cannot make a file unwritable";
        // The unwritable store alone is no failure: status 3 is for a run that had something to
        // save.
        Ended looked = Run({"--headless", "--frames", "2"});
        EXPECT_EQ(looked.code, 0) << "a run that changed nothing lost nothing: " << looked.out;
        Ended won = Run({"--headless", "--autoplay"});
        EXPECT_EQ(won.code, 3) << won.out << won.err;
        nlohmann::json report = won.Report();
        EXPECT_EQ(report["state"], "Win") << "the level was won";
        // value() gives an empty text when the member is missing, so a report without it fails the
        // check instead of throwing.
        EXPECT_NE(report.value("notSaved", "").find("will not be saved"), std::string::npos) << won.out;
    }
    // Compares the whole file, so a partly stored win would show as well.
    EXPECT_EQ(Read(file), before) << "nothing of it stored";
}

TEST_F(CommandLineTest, ARecordThatCannotBeWrittenIsAnError) {
    // On Linux /dev/full can be opened, but every write to it fails with ENOSPC. The error
    // therefore comes from writing the record, not from opening it.
    Ended full = Run({"--headless", "--frames", "3", "--record", "/dev/full"});
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("/dev/full"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find(std::strerror(ENOSPC)), std::string::npos) << full.err;
}

TEST_F(CommandLineTest, TheBuiltInPlayersRecordedRunReplaysToTheSameReport) {
    fs::path record = data.path / "won.jsonl";
    Ended played = Run({"--headless", "--autoplay", "--seed", "11", "--record", record.string()});
    ASSERT_EQ(played.code, 0) << played.out << played.err;
    nlohmann::json report = played.Report();
    std::ifstream in(record);
    // Each frame is one line, after one line of header: a run of 1000 frames gives 1001 newlines.
    long long lines = std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
    EXPECT_EQ(lines, report["frames"].get<long long>() + 1) << "the header and every frame played";

    // The data folder has moved on to the next level since; the replay starts
    // where the recorded run started and leaves the folder as it is.
    Ended replayed = Run({"--headless", "--replay", record.string()});
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    nlohmann::json again = replayed.Report();
    // wallMs is real time and differs from run to run. Everything else in the report must be
    // equal, member by member.
    report.erase("wallMs");
    again.erase("wallMs");
    EXPECT_EQ(again, report);
    // One frame is enough to read which level the stored progress starts.
    Ended next = Run({"--headless", "--frames", "1"});
    // The recorded win moved the stored progress on by one: a run that played level 0 is followed
    // by level 1.
    EXPECT_EQ(next.Report()["level"], report["level"].get<int>() + 1) << "the replay stored nothing";
}

TEST_F(CommandLineTest, AScreenshotIsTakenAtItsMomentOrNotAtAll) {
    // The replay holds a header and three frames of 0.1 s, so it ends at about 0.3 s, well before
    // the moment of 1 s asked for below.
    fs::path shot = data.path / "shot.png", early = data.path / "early.png", replay = data.path / "three.jsonl";
    std::ofstream(replay) << "{\"format\":\"bombtrail input record\",\"scene\":1}\n"
                          << "{\"dt\":0.1}\n{\"dt\":0.1}\n{\"dt\":0.1}\n";
    Ended taken = Run({"--screenshot", shot.string(), "--at", "0.5", "--size", "90x160"});
    EXPECT_EQ(taken.code, 0) << taken.err;
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_EQ(taken.Report()["frames"], 30) << "0.5 s of 1/60 s frames";

    // A replay that ends too soon must be an error: a picture of its last frame would look valid
    // but show the wrong moment.
    Ended cut = Run({"--screenshot", early.string(), "--at", "1", "--size", "90x160", "--replay", replay.string()});
    EXPECT_EQ(cut.code, 1);
    EXPECT_NE(cut.err.find("the replay ended after 3 frames before the picture's moment"), std::string::npos) << cut.err;
    EXPECT_FALSE(fs::exists(early)) << "no picture of the wrong moment";
}

// A run with a window loads its scene on another thread while the window
// opens; a broken template is still reported as a headless run reports it,
// naming where it is used and its file: one of the scene, one of the level.
TEST_F(CommandLineTest, ABrokenTemplateIsNamedInAWindowAsHeadless) {
    // `file` is the template to break, without its extension; `usedBy` is how the error must name
    // the place that uses it. The entry number follows the order of objects in Level 0, so a
    // change to that layout may need a new number here.
    struct Case {
        const char* file;
        const char* usedBy;
    } cases[] = {
        {"Templates/Meta/UpgradeButton",
         "Scenes/Game.json: object \"HUD/TapToPlay/UpgradeButtons\": cannot load template \"Templates/Meta/UpgradeButton\""},
        {"Templates/Runner/Saw", "Levels/Level 0.json: entry 26 (\"Templates/Runner/Saw\")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path copy = data.path / "content";
        // Each case starts from a clean copy. Without this the template broken in the previous
        // case would still be there, and copying onto existing files would fail.
        fs::remove_all(copy);
        fs::copy(engine::Resources::Root(), copy, fs::copy_options::recursive);
        const fs::path broken = copy / (std::string(c.file) + ".json");
        std::string text = Read(broken);
        std::ofstream(broken) << "{," << text.substr(1);
        const std::string named = std::string(c.usedBy) + ": " + c.file + ".json: line 1, column 2: unexpected ','";
        Ended headless = Run({"--headless", "--frames", "2", "--content", copy.string()});
        EXPECT_NE(headless.err.find(named), std::string::npos) << headless.err;
        // Same broken content, but through a window; the very same text must appear on standard
        // error.
        Ended windowed = Run({"--screenshot", (data.path / "shot.png").string(), "--at", "0.1", "--size", "90x160",
                              "--content", copy.string()});
        EXPECT_NE(windowed.err.find(named), std::string::npos) << windowed.err;
    }
}

TEST_F(CommandLineTest, FifosInPlaceOfTheRemoteConfigAndTheAnalyticsLogHoldNothingUp) {
    // The folder is passed explicitly, so Start adds none. The level must still be won, with one
    // message for each FIFO.
    Ended e = Run({"--headless", "--autoplay", "--data-dir", FifoFolder().string()});
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_EQ(e.Report()["state"], "Win") << e.out;
    EXPECT_NE(e.err.find("remote_config.json is a FIFO, not a regular file"), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("analytics.jsonl: is a FIFO, not a regular file"), std::string::npos) << e.err;
}

TEST_F(CommandLineTest, StopSignalsEndEveryKindOfRunCleanly) {
    struct Case {
        std::vector<std::string> args;
        int signal;
    };
    // These runs would last a game day or, for the plain window, have no end at all, so the signal
    // is what stops them.
    const Case cases[] = {
        {{"--screenshot", (data.path / "never.png").string(), "--at", "86400"}, SIGTERM},
        {{"--headless", "--seconds", "86400"}, SIGINT},
        {{"--headless", "--autoplay", "--seconds", "86400"}, SIGTERM},
        {{"--size", "90x160"}, SIGTERM},
        // A FIFO in the remote configuration's place is refused, not waited on.
        {{"--headless", "--seconds", "86400", "--data-dir", FifoFolder().string()}, SIGTERM},
    };
    for (const Case& c : cases) {
        pid_t pid = Start(c.args);
        // Without this the signal could arrive before the game handles it; its default action
        // would then kill the process and Wait would give -1.
        WaitForHandler(pid, c.signal);
        kill(pid, c.signal);
        Ended e = Wait(pid, std::chrono::seconds(60));
        // The shell's convention for signals, but returned as a normal exit status: 128 + 15 = 143
        // for SIGTERM, 128 + 2 = 130 for SIGINT.
        EXPECT_EQ(e.code, 128 + c.signal) << c.args[0] << ": " << e.err;
        EXPECT_TRUE(e.Report().is_object()) << c.args[0] << " prints its report: " << e.out;
    }
    EXPECT_FALSE(fs::exists(data.path / "never.png")) << "a stopped screenshot run writes no picture";
}

// Asks the file-lock system, without taking a lock: opening the store to look
// would hold its lock for a moment, and a first copy starting just then would
// find it in use.
bool LockedByAnotherProcess(const fs::path& file) {
    int fd = open(file.c_str(), O_RDONLY);
    // A store that does not exist yet counts as free, which lets the caller keep polling while the
    // first copy starts up.
    if (fd < 0) return false;
    // Zeroed start and length mean the whole file from its beginning. Asking about a write lock
    // finds read locks too, since either would conflict with it.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    // F_GETLK overwrites `lock` with a conflicting lock, or sets its type to F_UNLCK when there is
    // none. Locks of the asking process itself do not count as conflicts.
    bool held = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    close(fd);
    return held;
}

TEST_F(CommandLineTest, ASecondCopyOnTheSameDataFolderRefusesToStartAndReportsNothing) {
    const fs::path store = data.path / "settings.db";
    pid_t first = Start({"--headless", "--seconds", "86400"});
    // Until the first copy holds its store, a look at the file finds it free.
    for (auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);;) {
        // The second copy may start only after this, or it could win the race for the store and
        // the two would change roles.
        if (LockedByAnotherProcess(store)) break;
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the first copy never opened its store";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The first copy is still running with its output files open. The second needs other names,
    // because Start would truncate those files under it.
    const fs::path firstOut = outFile, firstErr = errFile;
    outFile = data.path / "second-stdout.txt";
    errFile = data.path / "second-stderr.txt";
    Ended second = Run({"--headless", "--autoplay"});
    EXPECT_EQ(second.code, 1) << second.err;
    EXPECT_NE(second.err.find("is in use by another copy of the game"), std::string::npos) << second.err;
    EXPECT_NE(second.err.find(data.path.string()), std::string::npos) << "names the folder: " << second.err;
    EXPECT_EQ(second.out, "") << "no report of progress it could not store";
    // Wait reads whatever names the members hold, so they go back to the first copy's files before
    // it is collected.
    outFile = firstOut;
    errFile = firstErr;
    kill(first, SIGTERM);
    Ended e = Wait(first, std::chrono::seconds(60));
    EXPECT_EQ(e.code, 128 + SIGTERM) << e.err;
    // After the clash the folder must hold no file with ".corrupt-" in its name: a store in use is
    // not a damaged one.
    for (const auto& entry : fs::directory_iterator(data.path))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
}

// The number of the first entry of a level file whose parameter text holds `text`.
int FirstEntryWith(const fs::path& level, const std::string& text) {
    std::ifstream in(level);
    nlohmann::json file = nlohmann::json::parse(in);
    const auto& entries = file["fields"]["levelObjects"];
    // An entry without ParametersJSON counts as empty text and does not match. The text is
    // compared after parsing, so its inner quotes are plain and no longer escaped by backslashes.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].value("ParametersJSON", "").find(text) != std::string::npos) return static_cast<int>(i);
    // Records a failure but lets the caller go on; the -1 then shows up as the entry number in the
    // text it expects.
    ADD_FAILURE() << level << " has no entry with " << text;
    return -1;
}

}  // namespace

TEST_F(CommandLineTest, TheContentCheckPassesTheShippedContentAndNamesEachProblemInACopy) {
    Ended shipped = Run({"--check-content"});
    EXPECT_EQ(shipped.code, 0) << shipped.out << shipped.err;
    EXPECT_NE(shipped.out.find("levels checked: 0 problems"), std::string::npos) << shipped.out;

    fs::path copy = data.path / "content";
    fs::copy(engine::Resources::Root(), copy, fs::copy_options::recursive);
    // Replaces the first occurrence of `from` in one file of the copy. The ASSERT leaves just this
    // lambda, so after a missing text the test is marked failed but continues.
    auto edit = [&](const std::string& file, const std::string& from, const std::string& to) {
        std::string text = Read(copy / file);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        std::ofstream(copy / file) << text.replace(at, from.size(), to);
    };
    // Four edits make five problems: the one in Level 1 counts twice, as a missing template and as
    // a level left without a finish zone.
    edit("Cards/POWER.json", "\"fields\": {", "\"fields\": {\"Colour\": 3, ");
    edit("Levels/Level 1.json", "\"Object\": \"Templates/Finish/FinishZone\"", "\"Object\": \"Templates/Finish/Gone\"");
    edit("Levels/Level 2.json", "\"ActiveSelf\": true", "\"ActiveSelf\": true, \"Visible\": 1");
    // In the raw file the parameters are JSON text inside a JSON string, hence the backslashes
    // before the quotes. The new value 0 falls in the gap between the two allowed ranges, -10 to
    // -0.1 and 0.1 to 10.
    edit("Levels/Level 3.json", "\\\"Multiplier\\\": 2", "\\\"Multiplier\\\": 0");
    // The entry number is looked up in the edited copy instead of being written down, so the test
    // survives changes to the level's layout.
    const std::string pad = "Levels/Level 3.json: entry " + std::to_string(FirstEntryWith(copy / "Levels/Level 3.json", "\"Multiplier\": 0")) +
                            " (\"Templates/Runner/SpeedPad\"): parameter text: member \"Multiplier\": 0 must be from 0.1 to 10 "
                            "or from -10 to -0.1; 1 is used";
    Ended broken = Run({"--check-content", copy.string()});
    EXPECT_EQ(broken.code, 1);
    for (const char* line : {"Cards/POWER.json: unknown field \"Colour\" (ignored)",
                             "Levels/Level 1.json: no finish zone",
                             "(\"Templates/Finish/Gone\"): Templates/Finish/Gone.json: no such content file",
                             "Levels/Level 2.json: field \"levelObjects[0]\": unknown field \"Visible\" (ignored)",
                             pad.c_str(), "levels checked: 5 problems"})
        EXPECT_NE(broken.out.find(line), std::string::npos) << "missing: " << line << "\n" << broken.out;
    EXPECT_EQ(broken.out.find("Levels/Level 3.json: Levels/Level 3.json"), std::string::npos)
        << "a level is named once a line:\n" << broken.out;
}

TEST_F(CommandLineTest, TheContentCheckNamesEveryFileTheContentNamesAndCannotRead) {
    fs::path copy = data.path / "content";
    fs::copy(engine::Resources::Root(), copy, fs::copy_options::recursive);
    // The machine may have the same face installed: the check must not look there.
    fs::remove(copy / "Fonts/DejaVuSansCondensed-Bold.ttf");
    // Two files are removed and one is kept with unreadable contents, since a picture that exists
    // but cannot be decoded must be reported as well.
    fs::remove(copy / "Sounds/Explosion.wav");
    fs::remove(copy / "Pictures/Bombs/Bomb1.png");
    std::ofstream(copy / "Pictures/Road.png") << "not a picture";
    Ended broken = Run({"--check-content", copy.string()});
    EXPECT_EQ(broken.code, 1);
    // The missing Bomb1 picture is expected twice, once for each field listed here that names it:
    // the report goes by place of use, not by file. No total is checked, so further uses of these
    // files do not break the test.
    for (const char* line :
         {"Templates/Cards/Card.json: object \"Card/Caption\", component TextMesh, field \"font\": font "
          "\"DejaVuSansCondensed-Bold\": no such font in the content folder's Fonts",
          "Materials/Road.json: field \"mainTexture\": picture \"Pictures/Road.png\"",
          "Scenes/Game.json: object \"HUD/ProgressBar\", component ProgressBarController, field \"bgSprites[1]\": "
          "picture \"Pictures/Bombs/Bomb1.png\": no such file under the content folder",
          "Scenes/Game.json: object \"HUD/ProgressBar/Top\", component Image, field \"sprite\": picture "
          "\"Pictures/Bombs/Bomb1.png\"",
          "Scenes/Game.json: object \"FXManager/OnHitHard\", component AudioSource, field \"clip\": sound "
          "\"Sounds/Explosion\": no such file under the content folder"})
        EXPECT_NE(broken.out.find(line), std::string::npos) << "missing: " << line << "\n" << broken.out;
}
