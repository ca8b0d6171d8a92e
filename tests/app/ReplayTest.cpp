#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/run/RunReport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// Money grows by a random amount on every click of a button, and the frame
// times vary: a run depends on the input, the frame times and the seed.
struct ClickGame {
    int money = 0;
    Runtime rt;
    ClickGame() {
        InstallSubsystems(rt);
        rt.RegisterScene(1, "Clicks", [this](Scene& s) {
            GameObject& c = s.CreateObject("Canvas");
            c.AddComponent<Canvas>();
            GameObject& b = s.CreateObject("Button", &c.GetTransform());
            auto& r = b.AddComponent<RectTransform>();
            r.sizeDelta = {200, 200};
            b.AddComponent<Image>();
            b.AddComponent<Button>().onClick.AddListener([this] { money += Random::Range(1, 100); });
        });
        RunReport::SetGameFields([this](nlohmann::json& j) { j["money"] = money; });
    }
    ~ClickGame() { RunReport::SetGameFields(nullptr); }
};

FrameInput Scripted(int i) {
    auto held = [](int k) { return k >= 0 && k % 10 < 4; };
    FrameInput f;
    f.dt = (i % 7 == 0) ? 0.031f : 1.0f / 60.0f;
    f.input.pointer = (i / 10) % 3 == 2 ? Vector2{10, 10} : Vector2{360, 640};
    f.input.buttons = held(i) ? 1 : 0;
    if (held(i) != held(i - 1)) f.input.changes = {{PressChange::Source::Button, 0, held(i), f.input.pointer}};
    if (i % 10 == 6) {  // a quick second click inside one frame
        f.input.changes.push_back({PressChange::Source::Button, 0, true, f.input.pointer});
        f.input.changes.push_back({PressChange::Source::Button, 0, false, f.input.pointer});
    }
    if (i == 33) f.input.keysDown = {Key::Escape};
    return f;
}

TEST(ReplayTest, ReplayingARecordedRunGivesTheSameReport) {
    Screen::SetSize(720, 1280);
    auto file = (std::filesystem::temp_directory_path() / "bombtrail-replay-test.jsonl").string();
    nlohmann::json first;
    {
        ClickGame g;
        Random::Seed(1234);
        InputRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(file, RecordHeader{1234, 1, 720, 1280}, error)) << error;
        g.rt.LoadSceneNow(1);
        for (int i = 0; i < 200; ++i) {
            FrameInput f = Scripted(i);
            rec.Write(f);
            StepWithInput(g.rt, f);
        }
        rec.Close();
        first = RunReport::Build(g.rt, 0);
        ASSERT_GT(g.money, 0) << "the script clicks the button";
    }
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    ASSERT_EQ(replay.Frames().size(), 200u);
    EXPECT_EQ(replay.Frames()[33], Scripted(33));
    ClickGame g;
    Random::Seed(replay.Header().seed);
    Random::Range(0, 10);  // anything drawn before the run starts would show; the seed resets it
    Random::Seed(replay.Header().seed);
    g.rt.LoadSceneNow(replay.Header().scene);
    for (const FrameInput& f : replay.Frames()) StepWithInput(g.rt, f);
    EXPECT_EQ(RunReport::Build(g.rt, 0), first);
    std::filesystem::remove(file);
}

TEST(ReplayTest, MalformedReplayFilesAreRefusedWithTheLine) {
    auto file = (std::filesystem::temp_directory_path() / "bombtrail-bad-replay.jsonl").string();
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

    // A record of an older build (presses as bit masks) is refused, not misread.
    const char* headers[][2] = {
        {"{\"format\":\"bombtrail input record\",\"version\":1}", "version 1"},
        {"{\"format\":\"bombtrail input record\",\"version\":2,\"width\":1e12}", "width"},
        {"{\"format\":7}", "not a bombtrail input record"},
        {"{\"format\":\"bombtrail input record\",\"version\":2,\"settings\":{\"Money\":1e300}}", "Money"},
        {"{\"format\":\"bombtrail input record\",\"version\":2,\"settings\":{\"LastLevel\":4294967296}}",
         "LastLevel"},
    };
    for (const auto& h : headers) {
        std::FILE* f = std::fopen(file.c_str(), "w");
        std::fprintf(f, "%s\n{\"dt\":0.016}\n", h[0]);
        std::fclose(f);
        EXPECT_FALSE(replay.Load(file, error)) << h[0];
        EXPECT_NE(error.find(h[1]), std::string::npos) << error;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

}  // namespace
