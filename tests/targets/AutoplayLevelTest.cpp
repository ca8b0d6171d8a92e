#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Resources.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/run/FrameInput.h"
#include "engine/run/ReplayDataFolder.h"
#include "engine/run/RunReport.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/GameReport.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "game/targets/ContainerController.h"
#include "game/targets/TargetHolder.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/game/LevelCopyTest.h"
#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/render/Font.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;
namespace fs = std::filesystem;

namespace {

// A short level: the rig, the ground, two crates and the finish zone 30 units on.
class AutoplayLevelTest : public GameTest::LevelCopyTest {
protected:
    void SetUp() override {
        LevelCopyTest::SetUp();
        UseLevel(
            "content-autoplay", std::vector<std::string>{
                                    LayoutEntry("Templates/Rig/Rig", 0, 0, 0), LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                    LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 14, "{\"Health\": 1}"),
                                    LayoutEntry("Templates/Targets/SmallCrate", 0, 0, 22, "{\"Health\": 1}"),
                                    LayoutEntry("Templates/Finish/FinishZone", 0, 0, 30)});
    }
};

TEST_F(AutoplayLevelTest, BuiltInPlayerWinsASmallLevel) {
    Runtime& game = StartGame();
    ASSERT_TRUE(Main::CORE::DATA);
    EXPECT_TRUE(PlayLevelToItsEnd(game, 60));
    EXPECT_EQ(Main::CORE::DATA->GameState(), Main::GameStates::Win);
    EXPECT_EQ(Main::Services::GetInt("LastLevel", 0), 1) << "the level counter advanced";
    EXPECT_GE(Main::CORE::DATA->Money(), 20 + 100) << "the level reward and at least one crate";
    ASSERT_TRUE(TargetHolder::Instance);
    ASSERT_TRUE(PlayerController::Instance);
    // Rows stand every 10 units from z 30; the high score is the local z of the row the runner ran into.
    float reached = Main::Services::GetFloat("HighScore", 0);
    EXPECT_GE(reached, 10) << "the bombs burst the first row's middle capsule";
    EXPECT_NEAR(PlayerController::Instance->GetTransform().Position().z, 30 + reached - 0.6f, 0.6f)
        << "stopped at the row it reached";
    for (auto& c : TargetHolder::Instance->containers)
        ADD_FAILURE() << "still registered: " << (c ? c->GetGameObject().Name() + " at z " + std::to_string(c->Position().z) : "dead");
}

// What the built-in player feeds the input module is what a recording holds,
// and replaying it plays the same run from what the recorded run started
// with, whatever the player has stored since, without touching it.
TEST_F(AutoplayLevelTest, TheBuiltInPlayersRunIsRecordedAndReplaysToTheSameReport) {
    auto file = (fs::temp_directory_path() / ("autoplay-record-" + std::to_string(::getpid()) + ".jsonl")).string();
    nlohmann::json played;
    uint64_t frames = 0;
    {
        Main::Services::SetInt("Money", 480);  // saved from earlier play
        Main::Services::SetFloat("INCOME", 1.5f);
        Runtime rt;
        InstallSubsystems(rt);
        RegisterGame(rt);
        Random::Seed(5);
        rt.LoadSceneNow(1);
        RecordHeader header{5, 1, 720, 1280};
        CaptureStoredState(header);
        InputRecorder recorder;
        std::string error;
        ASSERT_TRUE(recorder.Open(file, header, error)) << error;
        EXPECT_TRUE(PlayLevelToItsEnd(rt, 60, [&](const FrameInput& f) {
            recorder.Write(f);
            StepWithInput(rt, f);
        }));
        recorder.Close();
        played = RunReport::Build(rt, 0, Main::GameReport());
        frames = rt.Time().frameCount;
    }
    EXPECT_GT(played["money"].get<int>(), 480 + 30) << "the level reward times the stored income";
    InputReplay replay;
    std::string error;
    ASSERT_TRUE(replay.Load(file, error)) << error;
    EXPECT_EQ(replay.Frames().size(), frames) << "every frame, the settling ones after the win too";
    Main::CORE::Clear();
    // The player has played on since: the replay neither reads nor changes that.
    Main::Services::SetInt("LastLevel", 2);
    Main::Services::SetInt("Money", 7);
    Main::RunTally::Reset();  // as at the start of the replaying process
    {
        ReplayDataFolder start(replay.Header());
        Runtime rt;
        InstallSubsystems(rt);
        RegisterGame(rt);
        Random::Seed(replay.Header().seed);
        rt.LoadSceneNow(replay.Header().scene);
        for (const FrameInput& f : replay.Frames()) StepWithInput(rt, f);
        EXPECT_EQ(RunReport::Build(rt, 0, Main::GameReport()), played);
    }
    Main::CORE::Clear();
    EXPECT_EQ(Main::Services::GetInt("LastLevel", 0), 2);
    EXPECT_EQ(Main::Services::GetInt("Money", 0), 7);
    EXPECT_EQ(played["state"], "Win");
    fs::remove(file);
}

// Where a world label's glyphs land on the screen: min and max pixel corners, and its depth.
struct LabelOnScreen {
    Vector2 min, max;
    float depth;
};
LabelOnScreen Project(const Camera& cam, const TextMesh& label) {
    TextLayoutOptions o;
    o.fontSize = label.size;
    o.alignment = label.alignment;
    TextLayout layout = Font::Get(label.font)->Layout(label.text, o);
    const Transform& ct = cam.GetTransform();
    Vector3 origin = label.GetTransform().Position();
    LabelOnScreen out{{1e9f, 1e9f}, {-1e9f, -1e9f}, cam.WorldToScreenPoint(origin).z};
    for (const GlyphQuad& q : layout.quads)
        for (Vector2 c : {q.min, q.max}) {
            Vector3 s = cam.WorldToScreenPoint(origin + ct.Right() * c.x + ct.Up() * c.y);
            out.min = glm::min(out.min, Vector2(s));
            out.max = glm::max(out.max, Vector2(s));
        }
    return out;
}

// True when the straight line from the camera to `point` passes through a capsule's body.
bool CapsuleHides(const Camera& cam, const Vector3& point, std::string& which) {
    Vector3 eye = cam.GetTransform().Position();
    for (Transform* root : Runtime::Current().ActiveScene().Roots())
        for (MeshRenderer* r : root->GetGameObject().GetComponentsInChildren<MeshRenderer>()) {
            const Transform* capsule = r->GetTransform().Parent();
            if (!capsule || !capsule->GetGameObject().CompareTag("FinishCapsule") || r->GetGameObject().Name() != "Body")
                continue;
            Bounds b = r->GetBounds();
            for (int i = 1; i < 100; ++i) {
                Vector3 p = eye + (point - eye) * (static_cast<float>(i) / 100);
                Vector2 flat{p.x - b.center.x, p.z - b.center.z};
                if (glm::length(flat) < b.extents.x && std::fabs(p.y - b.center.y) < b.extents.y) {
                    which = capsule->GetGameObject().Name();
                    return true;
                }
            }
        }
    return false;
}

// After the win, on every portrait phone from 9:16 to 9:21: the runner is whole on the screen and no capsule stands
// between it and the camera, and the labels of the row it reached are whole on the screen and fully drawn.
TEST_F(AutoplayLevelTest, TheWinViewShowsTheRunnerAndTheLabelsOfItsRow) {
    Runtime& game = StartGame();
    ASSERT_TRUE(PlayLevelToItsEnd(game, 60));
    Camera* cam = Camera::Main();
    ASSERT_NE(cam, nullptr);
    GameObject& runner = PlayerController::Instance->GetGameObject();
    const float runnerZ = runner.GetTransform().Position().z;
    struct Shape {
        int w, h;
    };
    for (Shape shape : {Shape{360, 640}, Shape{360, 760}, Shape{360, 840}}) {
        SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h);
        Screen::SetSize(shape.w, shape.h);
        const float w = static_cast<float>(shape.w), h = static_cast<float>(shape.h);
        auto onScreen = [&](Vector2 p) { return p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h; };
        for (MeshRenderer* r : runner.GetComponentsInChildren<MeshRenderer>()) {
            Bounds b = r->GetBounds();
            for (int c = 0; c < 8; ++c) {
                Vector3 e = b.extents * Vector3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
                Vector3 s = cam->WorldToScreenPoint(b.center + e);
                EXPECT_TRUE(s.z > 0 && onScreen(Vector2(s))) << r->GetGameObject().Name() << " of the runner at " << s.x
                                                             << ", " << s.y;
            }
        }
        for (float y : {0.3f, 1.0f, 1.6f}) {
            std::string which;
            EXPECT_FALSE(CapsuleHides(*cam, runner.GetTransform().Position() + Vector3(0, y, 0), which))
                << which << " hides the runner " << y << " above its feet";
        }
        int rowLabels = 0;
        for (TextMesh* label : runner.GetScene().FindObjectsOfType<TextMesh>()) {
            const Transform* capsule = label->GetTransform().Parent();
            if (!capsule || !capsule->GetGameObject().CompareTag("FinishCapsule") || label->text.empty()) continue;
            if (std::fabs(capsule->Position().z - runnerZ) > 2.5f) continue;
            ++rowLabels;
            LabelOnScreen s = Project(*cam, *label);
            EXPECT_TRUE(onScreen(s.min) && onScreen(s.max))
                << "label " << label->text << " of " << capsule->GetGameObject().Name() << " spans " << s.min.x << ".."
                << s.max.x << " x " << s.min.y << ".." << s.max.y;
            EXPECT_EQ(label->Opacity(s.depth), 1) << "label " << label->text << " at " << s.depth << " fully drawn";
        }
        EXPECT_EQ(rowLabels, 3) << "the three capsules of the row reached";
    }
    Screen::SetSize(720, 1280);
}

// Watches every container the level registers, frame by frame: those that
// start sinking were passed by the character without being destroyed.
class ContainerWatch : public Component {
public:
    void Update() override {
        if (!TargetHolder::Instance) return;
        for (auto& t : TargetHolder::Instance->containers)
            if (auto* c = t ? t->GetGameObject().GetComponent<ContainerController>() : nullptr)
                if (std::find(seen.begin(), seen.end(), c) == seen.end()) seen.emplace_back(*c);
        for (auto& c : seen)
            if (c && c->IsSinking() && std::find(sunk.begin(), sunk.end(), c) == sunk.end()) sunk.push_back(c);
    }
    std::vector<Ref<ContainerController>> seen, sunk;
};

// A shipped level, as it comes, played from a fresh store by the built-in player.
class ShippedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
    }
    void TearDown() override {
        rt.reset();
        Assets::UnloadAll();
        Main::CORE::Clear();
    }
    // The game scene on the stored level, a frame in, with a watch on its containers.
    ContainerWatch& StartWatchedLevel() {
        rt = std::make_unique<Runtime>();
        InstallSubsystems(*rt);
        RegisterGame(*rt);
        rt->LoadSceneNow(1);
        rt->Step(1.0f / 60.0f);
        return rt->ActiveScene().CreateObject("Watch").AddComponent<ContainerWatch>();
    }
    TempDataFolder dataFolder;
    std::unique_ptr<Runtime> rt;
};

// The third level is the toughest of the three a player meets before any upgrade: every other container in it
// is a big crate of four hit points. Past its fourth crate the runner stops in a transition zone with the cards
// it collected. From a fresh store there is no money, so the built-in player plays it with no upgrades.
TEST_F(ShippedLevelTest, BuiltInPlayerDestroysEveryContainerOfTheThirdLevelAndGetsPastTheFirstRow) {
    Main::Services::SetInt("LastLevel", 2);
    auto& watch = StartWatchedLevel();
    EXPECT_TRUE(PlayLevelToItsEnd(*rt, 150));
    EXPECT_EQ(watch.seen.size(), 7u);
    EXPECT_TRUE(watch.sunk.empty()) << watch.sunk.size() << " of " << watch.seen.size() << " containers sank unpaid";
    EXPECT_GE(Main::Services::GetFloat("HighScore", 0), 10) << "the first row's middle capsule fell before the runner";
    nlohmann::json report = Main::GameReport();
    SCOPED_TRACE(report.dump());
    EXPECT_EQ(report["state"], "Win");
    EXPECT_EQ(report["upgradesBought"], 0);
    EXPECT_EQ(report["transitionPhases"], 1);
    EXPECT_EQ(report["cardsCollected"], 3) << "a DOUBLE, a POWER and a GUIDED card stand before the zone";
    EXPECT_GE(report["cardsPlaced"].get<int>(), 1) << "the built-in player put a card on a platform and applied it";
    EXPECT_EQ(report["enemiesKilled"], 2) << "the bombs fell both enemies past the last crate";
}

// The fourth level is the first that asks for upgrades: at the rig's first launch interval (0.9 s) some of its
// containers outlast their time in range and sink unpaid; with the four FIRE RATE steps the built-in player has
// bought by then (a launch every 0.62 s) every one of them falls.
TEST_F(ShippedLevelTest, TheFourthLevelNeedsTheFireRateBoughtBeforeIt) {
    for (auto [fireRate, cleared] : {std::pair{0.0f, false}, std::pair{0.62f, true}}) {
        SCOPED_TRACE(fireRate);
        TearDown();
        SetUp();
        Main::RunTally::Reset();
        Main::Services::SetInt("LastLevel", 3);
        if (fireRate > 0) Main::Services::SetFloat("FIRE RATE", fireRate);
        auto& watch = StartWatchedLevel();
        EXPECT_TRUE(PlayLevelToItsEnd(*rt, 150, {}, false)) << "a level is won whenever the runner reaches the finish";
        EXPECT_EQ(watch.seen.size(), 6u);
        EXPECT_EQ(watch.sunk.empty(), cleared) << watch.sunk.size() << " of " << watch.seen.size() << " sank unpaid";
        EXPECT_EQ(Main::RunTally::containersDestroyed.Value() == 6, cleared);
        rt.reset();
    }
}

TEST_F(AutoplayLevelTest, TheRunReportTellsWhatTheWinningRunDid) {
    Runtime& game = StartGame();
    ASSERT_TRUE(PlayLevelToItsEnd(game, 60));
    nlohmann::json report = Main::GameReport();
    SCOPED_TRACE(report.dump());
    EXPECT_EQ(report["state"], "Win");
    EXPECT_EQ(report["level"], 0);
    EXPECT_EQ(report["nextLevel"], 1);
    EXPECT_EQ(report["money"], Main::CORE::DATA->Money());
    EXPECT_EQ(report["highScore"], Main::Services::GetFloat("HighScore", 0));
    EXPECT_EQ(report["moneyEarned"], report["money"]) << "the store started empty: every coin was earned in this run";
    // Each crate has one hit point and pays 100; the level reward is 20.
    EXPECT_EQ(report["containersPlaced"], 2) << "the two crates of the level";
    EXPECT_EQ(report["containersDestroyed"], 2);
    EXPECT_GE(report["moneyEarned"].get<int>(), 20 + 2 * 100);
    EXPECT_GE(report["bombsThrown"].get<int>(), 2) << "one bomb a crate at least";
    EXPECT_EQ(report["obstacleHits"], 0) << "the level has no obstacle";
    EXPECT_EQ(report["cardsCollected"], 0) << "the level has no card";
    EXPECT_EQ(report["transitionPhases"], 0);
    EXPECT_EQ(report["enemiesKilled"], 0) << "the level has no enemy";
    EXPECT_EQ(report["gatesPassed"], 0) << "the level has no gate";
    EXPECT_FLOAT_EQ(report["fireRate"].get<float>(), 0.9f) << "the rig's slowest, with no gate passed";
    EXPECT_FLOAT_EQ(report["range"].get<float>(), 16);
}

}  // namespace
