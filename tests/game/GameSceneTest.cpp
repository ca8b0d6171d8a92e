#include <gtest/gtest.h>

#include "engine/Engine.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "GameTestServices.h"
#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/SDK.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "game/leveldata/LevelData.h"

using namespace engine;
using namespace Tessarin::Main;
namespace fs = std::filesystem;

namespace {

// The shipped game scene, loaded from the content folder (or a copy of it).
class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        shipped = Resources::Root();
    }
    void TearDown() override {
        Assets::UnloadAll();
        Resources::SetRoot(shipped);
        if (!copy.empty()) fs::remove_all(copy);
        CORE::Clear();
        GameTest::ResetServices();
    }
    void Load() {
        engine::RegisterEngineComponents();
        engine::InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        rt.Step(1.0f / 60.0f);
    }
    // A copy of the content folder whose first layout is replaced by `layout`.
    void UseBrokenLayout(const std::string& layout) {
        copy = fs::temp_directory_path() / ("content-" + std::to_string(::getpid()));
        fs::copy(shipped, copy, fs::copy_options::recursive);
        std::ofstream(copy / "Levels" / "Level 0.json") << layout;
        Resources::SetRoot(copy);
    }
    static size_t LayoutEntries(const std::string& path) {
        auto layout = Assets::Load<Tessarin::Tools::LevelEditor::LevelData>(path);
        return layout ? layout->levelObjects.size() : 0;
    }
    // A quick tap: the press and the release reach the game inside one frame,
    // as a real mouse click, a quick finger or a slow frame gives them.
    void QuickTap(Vector2 at) {
        auto* input = rt.Get<Input>();
        input->PointerMoved(at);
        input->ButtonChanged(MouseButton::Left, true);
        input->ButtonChanged(MouseButton::Left, false);
        rt.Step(1.0f / 60);
    }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60) rt.Step(1.0f / 60);
    }
    size_t LevelObjects() { return rt.ActiveScene().Find("Level")->GetTransform().Children().size(); }

    TempDataFolder dataFolder;
    Runtime rt;
    fs::path shipped, copy;
};

TEST_F(GameSceneTest, ManagersRegisterAndTheFirstLayoutIsBuilt) {
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().back().message);
    ASSERT_TRUE(CORE::DATA && CORE::UI && CORE::FX && CORE::LEVELMANAGER && CORE::SDK && CORE::DEBUG);
    EXPECT_EQ(CORE::LEVELMANAGER->currentLevel, 0);
    EXPECT_EQ(LevelObjects(), 36u) << "the runner rig, 9 pieces of ground, 12 crates, 6 pickups, 2 pillar strips, "
                                      "3 speed pads, 2 obstacles and the finish zone";
    EXPECT_EQ(rt.ActiveScene().Find("Level")->GetTransform().GetChild(0)->GetGameObject().Name(), "Rig");
    EXPECT_EQ(CORE::DATA->gameState, GameStates::PreGame);
    EXPECT_TRUE(CORE::UI->ErrorMessage().empty());
}

TEST_F(GameSceneTest, FirstRunHudShowsTheStoredSettingsAndTapToPlayStarts) {
    engine::Screen::SetSize(720, 1280);
    Load();
    UIManager& ui = *CORE::UI;
    EXPECT_EQ(ui.levelText->GetText(), "Level 1");
    EXPECT_EQ(ui.moneyText->GetText(), "0");
    EXPECT_TRUE(ui.soundToggle->IsOn());
    EXPECT_TRUE(ui.vibrationToggle->IsOn());
    EXPECT_FALSE(ui.fpsToggle->IsOn());
    EXPECT_FALSE(ui.fpsPanel->ActiveSelf());
    EXPECT_FALSE(ui.upgradeButtonParent->ActiveSelf());
    EXPECT_FALSE(ui.errorText->GetGameObject().ActiveSelf());
    // A tap in the middle of the screen lands on the play control.
    auto* input = rt.Get<Input>();
    input->PointerMoved({360, 640});
    input->ButtonChanged(MouseButton::Left, true);
    rt.Step(1.0f / 60);
    input->ButtonChanged(MouseButton::Left, false);
    rt.Step(1.0f / 60);
    EXPECT_EQ(CORE::DATA->gameState, GameStates::Tutorial);
    EXPECT_EQ(GameTest::Reports(), (std::vector<std::string>{"started 1"}));
}

TEST_F(GameSceneTest, QuickTapsOpenTheSettingsAndStartTheLevel) {
    engine::Screen::SetSize(720, 1280);
    Load();
    UIManager& ui = *CORE::UI;
    auto soundAt = [&] { return ui.soundToggle->GetComponent<RectTransform>()->AnchoredPosition(); };
    QuickTap({95, 1185});  // the settings button, top left
    Wait(0.5f);
    EXPECT_EQ(soundAt(), Vector2(160, -210)) << "the settings panel fans out";
    EXPECT_TRUE(ui.soundToggle->IsOn());
    QuickTap({160, 1280 - 210});  // the sound toggle, now in its place
    EXPECT_FALSE(ui.soundToggle->IsOn());
    QuickTap({95, 1185});
    Wait(0.5f);
    EXPECT_EQ(soundAt(), Vector2(95, -95)) << "and folds back";
    EXPECT_EQ(CORE::DATA->gameState, GameStates::PreGame);
    QuickTap({360, 640});  // tap to play
    EXPECT_EQ(CORE::DATA->gameState, GameStates::Tutorial);
    EXPECT_EQ(GameTest::Reports(), (std::vector<std::string>{"started 1"}));
}

TEST_F(GameSceneTest, CounterPastTheLastLevelLoopsFromTheLoopStart) {
    Services::SetInt("LastLevel", 4);  // levels 0, 1, 2, then 1, 2, 1, ...
    Load();
    EXPECT_EQ(CORE::LEVELMANAGER->GetLevelIndex(3), 2);
    EXPECT_EQ(LevelObjects(), 47u) << "level 2: rig, 10 pieces of ground, 17 containers, 8 pickups, 2 pillar strips, "
                                      "4 speed pads, 4 obstacles, finish zone";
}

TEST_F(GameSceneTest, BrokenLayoutIsShownInsteadOfTheLevel) {
    struct Case {
        const char* layout;
        const char* expect;
    };
    const Case cases[] = {
        {R"({"type": "LevelData", "fields": {"levelObjects": [
            {"Object": "Templates/Level/Track"}, {"Object": "Templates/Level/Nowhere"}]}})",
         "entry 1"},
        {R"({"type": "LevelData", "fields": {"levelObjects": [{"Object": 5}]}})", "Object"},
        {"{ not json", "Level 0.json"},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        UseBrokenLayout(c.layout);
        Load();
        ASSERT_TRUE(CORE::UI);
        std::string shown = CORE::UI->ErrorMessage();
        EXPECT_NE(shown.find("Levels/Level 0"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.expect), std::string::npos) << shown;
        EXPECT_EQ(CORE::UI->errorText->GetText(), shown);
        EXPECT_TRUE(CORE::UI->errorText->GetGameObject().ActiveSelf());
    }
}

}  // namespace
