/*
 * The tests check that a run can be recorded, loaded and played again with the same outcome, and
 * that the loader refuses bad input with a message naming the line. A small click game is driven
 * by scripted frames, written to a scratch file, then driven again from the loaded frames, and the
 * two reports are compared. The refusal tests write a header line and frame lines by hand and
 * search the error text. One more test takes stored integers through the header's JSON text
 * without a replay file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/run/ReplayDataFolder.h"
#include "engine/run/RunReport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/settings/TempDataFolder.h"

using namespace engine;

namespace {

// A file of this process's own, so test runs side by side never share one.
std::string ScratchFile(const std::string& name) {
    // The process id only separates processes. Within one process the tests stay apart by passing
    // different names, and whoever asks for the path also removes the file.
    return (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + ".jsonl")).string();
}

// Money grows by a random amount on every click of a button, and the frame
// times vary: a run depends on the input, the frame times and the seed.
struct ClickGame {
    int money = 0;
    Runtime rt;
    // Both lambdas hold `this`, so a ClickGame must not be copied or moved while its runtime can
    // still load the scene or fire a click.
    ClickGame() {
        InstallSubsystems(rt);
        rt.RegisterScene(1, "Clicks", [this](Scene& s) {
            GameObject& c = s.CreateObject("Canvas");
            c.AddComponent<Canvas>();
            GameObject& b = s.CreateObject("Button", &c.GetTransform());
            auto& r = b.AddComponent<RectTransform>();
            r.sizeDelta = {200, 200};
            b.AddComponent<Image>();
            // Each click takes one draw from the random sequence, so a click lost or added in the
            // replay also shifts the amounts of the clicks after it.
            b.AddComponent<Button>().onClick.AddListener([this] { money += Random::Range(1, 100); });
        });
    }
    nlohmann::json Report() const { return RunReport::Build(rt, 0, {{"money", money}}); }
};

// The frame depends on i alone, so a test can build the same frame again and compare it with the
// loaded one. The button is held for the first four frames of every ten, and the pointer moves off
// the button for the last ten of every thirty, for example frames 20 to 29.
FrameInput Scripted(int i) {
    // The test for k >= 0 makes frame 0 a press: held(-1) must be false, but -1 % 10 is -1 in C++,
    // which is below 4 and would count as held.
    auto held = [](int k) { return k >= 0 && k % 10 < 4; };
    FrameInput f;
    f.dt = (i % 7 == 0) ? 0.031f : 1.0f / 60.0f;
    f.input.pointer = (i / 10) % 3 == 2 ? Vector2{10, 10} : Vector2{360, 640};
    f.input.buttons = held(i) ? 1 : 0;
    // A change is written only where the held state flips: a press at frame 10, a release at frame
    // 14. The pointer moves only at multiples of ten, so both ends of a hold happen at one place.
    if (held(i) != held(i - 1)) f.input.changes = {{PressChange::Source::Button, 0, held(i), f.input.pointer}};
    // The button is up in this frame and the one before, so `buttons` stays 0 and the click exists
    // only in `changes`.
    if (i % 10 == 6) {  // a quick second click inside one frame
        f.input.changes.push_back({PressChange::Source::Button, 0, true, f.input.pointer});
        f.input.changes.push_back({PressChange::Source::Button, 0, false, f.input.pointer});
    }
    if (i == 33) f.input.keysDown = {Key::Escape};
    return f;
}

TEST(ReplayTest, ReplayingARecordedRunGivesTheSameReport) {
    Screen::SetSize(720, 1280);
    auto file = ScratchFile("bombtrail-replay-test");
    nlohmann::json first;
    {
        // This game ends with the block, so the replayed run starts from a newly built one.
        ClickGame g;
        Random::Seed(1234);
        InputRecorder rec;
        std::string error;
        // The header has to carry the seed and scene this run really uses, because the second run
        // takes both from it.
        ASSERT_TRUE(rec.Open(file, RecordHeader{1234, 1, 720, 1280}, error)) << error;
        g.rt.LoadSceneNow(1);
        for (int i = 0; i < 200; ++i) {
            FrameInput f = Scripted(i);
            rec.Write(f);
            StepWithInput(g.rt, f);
        }
        rec.Close();
        first = g.Report();
        // Without a click both reports would hold no money, and their equality would prove little.
        ASSERT_GT(g.money, 0) << "the script clicks the button";
    }
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    ASSERT_EQ(replay.Frames().size(), 200u);
    // Frame 33 is the one with a key down, so the comparison covers keys as well as pointer and
    // buttons.
    EXPECT_EQ(replay.Frames()[33], Scripted(33));
    ClickGame g;
    Random::Seed(replay.Header().seed);
    Random::Range(0, 10);  // anything drawn before the run starts would show; the seed resets it
    Random::Seed(replay.Header().seed);
    g.rt.LoadSceneNow(replay.Header().scene);
    for (const FrameInput& f : replay.Frames()) StepWithInput(g.rt, f);
    EXPECT_EQ(g.Report(), first);
    std::filesystem::remove(file);
}

TEST(ReplayTest, MalformedReplayFilesAreRefusedWithTheLine) {
    auto file = ScratchFile("bombtrail-bad-replay");
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs("{\"format\":\"bombtrail input record\",\"version\":2}\n{\"dt\":0.016}\n{\"pointer\":[1,2]}\n", f);
        std::fclose(f);
    }
    InputReplay replay;
    std::string error;
    EXPECT_FALSE(replay.Load(file, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error << " (a frame without its frame time)";
    EXPECT_FALSE(replay.Load(file + ".missing", error));

    std::filesystem::remove(file);
}

}  // namespace

namespace {

// A replay file of `firstLine` and one good frame; the error of loading it, or "" when it loads.
std::string LoadError(const std::string& firstLine) {
    auto file = ScratchFile("bombtrail-header-test");
    {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fputs((firstLine + "\n{\"dt\":0.016}\n").c_str(), f);
        std::fclose(f);
    }
    InputReplay replay;
    std::string error;
    bool loaded = replay.Load(file, error);
    std::filesystem::remove(file);
    // The file is already removed here, so each call can write the same path anew.
    return loaded ? "" : error;
}

const std::string Format = "\"format\":\"bombtrail input record\"";

}  // namespace

TEST(ReplayTest, HeadersOfTheWrongShapeOrRangeAreRefusedOnLineOne) {
    struct Case {
        std::string header, problem;
    };
    // Each range case lies just past a limit or far beyond it: 18446744073709551616 is 2^64, one
    // more than a 64-bit seed holds, and 2147483648 is one more than the largest 32-bit int.
    const Case cases[] = {
        {"", "not blank"},
        {"[1, 2, 3]", "header object"},
        {"\"bombtrail input record\"", "header object"},
        {"{\"format\": 7}", "not a bombtrail input record"},
        {"{" + Format + ",\"version\":1}", "version 1"},  // presses as bit masks: refused, not misread
        {"{" + Format + ",\"version\":3}", "version 3"},
        {"{" + Format + ",\"version\":\"1\"}", "\"version\" must be a whole number"},
        {"{" + Format + ",\"seed\":\"42\"}", "\"seed\" must be a whole number"},
        {"{" + Format + ",\"seed\":-1}", "\"seed\" must be a whole number"},
        {"{" + Format + ",\"seed\":1.5}", "\"seed\" must be a whole number"},
        {"{" + Format + ",\"seed\":1e300}", "\"seed\" must be a whole number"},
        {"{" + Format + ",\"seed\":18446744073709551616}", "\"seed\" must be a whole number"},
        {"{" + Format + ",\"scene\":1e300}", "\"scene\" must be a whole number from 0 to 2147483647"},
        {"{" + Format + ",\"scene\":2147483648}", "\"scene\""},
        {"{" + Format + ",\"scene\":-1}", "\"scene\""},
        {"{" + Format + ",\"width\":1e30}", "\"width\" must be a whole number from 16 to 8192"},
        {"{" + Format + ",\"width\":15}", "\"width\""},
        {"{" + Format + ",\"height\":8193}", "\"height\""},
        {"{" + Format + ",\"height\":null}", "\"height\""},
        {"{" + Format + ",\"speed\":2}", "unknown member \"speed\""},
        {"{" + Format + ",\"settings\":[1]}", "\"settings\" must be an object"},
        {"{" + Format + ",\"settings\":{\"Money\":1e300}}", "\"Money\" must be a text, a 64-bit integer or a float"},
        {"{" + Format + ",\"settings\":{\"LastLevel\":9223372036854775808}}", "\"LastLevel\""},
        {"{" + Format + ",\"settings\":{\"Sound\":null}}", "\"Sound\""},
        {"{" + Format + ",\"remoteConfig\":\"on\"}", "\"remoteConfig\" must be an object"},
    };
    for (const Case& c : cases) {
        std::string error = LoadError(c.header);
        EXPECT_NE(error.find("line 1: "), std::string::npos) << c.header << " gives: " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.header << " gives: " << error;
    }
}

TEST(ReplayTest, HeadersAtTheEdgesOfTheirRangesLoad) {
    // These are the accepted neighbours of the refused headers, such as width 16 against 15. The
    // first shows that every member but the format may be left out.
    const std::string good[] = {
        "{" + Format + "}",
        "{" + Format + ",\"version\":2,\"seed\":0,\"scene\":0,\"width\":16,\"height\":16}",
        "{" + Format + ",\"settings\":{\"LastLevel\":-2147483648,\"HighScore\":3.4e38,\"Name\":\"x\"},\"remoteConfig\":{}}",
        "{" + Format + ",\"settings\":{\"Money\":9223372036854775807,\"Low\":-9223372036854775808}}",
        "{" + Format + ",\"seed\":18446744073709551615,\"scene\":2147483647,\"width\":8192,\"height\":8192}",
    };
    for (const std::string& header : good) EXPECT_EQ(LoadError(header), "") << header;
}

TEST(ReplayTest, StoredIntegersBeyond32BitsReachTheReplayWhole) {
    TempDataFolder folder;
    // The value is 8589934599, whose low 32 bits are just 7, so a cut to 32 bits anywhere on the
    // way would show. The shift needs the 64-bit 1, since an int cannot be shifted by 33.
    const int64_t big = (int64_t{1} << 33) + 7;
    Settings::SetInt64("Money", big);
    RecordHeader recorded;
    CaptureStoredState(recorded);
    RecordHeader read;
    std::string error;
    // Going through dump and parse tests the written text, not just the JSON object in memory.
    ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(recorded).dump()), read, error)) << error;
    ReplayDataFolder replay(read);
    EXPECT_EQ(Settings::GetInt64("Money", 0), big) << "the replay starts from the same number, not its low 32 bits";
}

TEST(ReplayTest, AHugeFrameTimeOrPointerIsRefusedNotConverted) {
    auto file = ScratchFile("bombtrail-frame-test");
    // 1e300 fits a double but not a float. The id 1e3 is whole in value, yet the JSON parser reads
    // it as a floating-point number, and 4294967296 is 2^32, whose low 32 bits are 0.
    for (const char* frame : {"{\"dt\":1e300}", "{\"dt\":-0.5}", "{\"dt\":0.016,\"pointer\":[1e300,0]}",
                              "{\"dt\":0.016,\"touches\":[{\"id\":1e3,\"position\":[0,0]}]}",
                              "{\"dt\":0.016,\"touches\":[{\"id\":4294967296,\"position\":[0,0]}]}"}) {
        {
            std::FILE* f = std::fopen(file.c_str(), "w");
            std::fputs(("{" + Format + "}\n" + frame + "\n").c_str(), f);
            std::fclose(f);
        }
        InputReplay replay;
        std::string error;
        EXPECT_FALSE(replay.Load(file, error)) << frame;
        EXPECT_NE(error.find("line 2: "), std::string::npos) << frame << " gives: " << error;
    }
    std::filesystem::remove(file);
}
