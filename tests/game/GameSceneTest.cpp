/*
 * Loads the game scene from the content folder and checks start-up, menus, level order and the
 * handling of broken level files. A test first stores its settings and, where it needs changed
 * content, switches to a private copy of the folder; only then does it call Load, which builds the
 * scene and plays one frame. Taps are fed through the input path and the results read from the
 * managers in CORE, the stored settings and the reports sent. The content root, loaded assets,
 * CORE and the services are shared by the whole process, so the fixture resets them before and
 * after a test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "GameTestServices.h"
#include "tests/input/QuickTap.h"
#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/run/FrameInput.h"
#include "engine/services/Haptics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/SDK.h"
#include "game/core/SettingsButton.h"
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
        // Remembered before a test can point the root at a copy, as TearDown needs it to restore
        // the root.
        shipped = Resources::Root();
    }
    void TearDown() override {
        // Assets loaded from a copy must not be served to the next test, and the root is put back
        // before the copy is deleted.
        Assets::UnloadAll();
        Resources::SetRoot(shipped);
        if (!copy.empty()) fs::remove_all(copy);
        CORE::Clear();
        GameTest::ResetServices();
    }
    // Component types and subsystems are registered before the scene that uses them is loaded.
    // Settings, content and, where taps matter, the screen size have to be in place before this
    // call.
    void Load() {
        engine::RegisterEngineComponents();
        engine::InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        rt.Step(1.0f / 60.0f);
    }
    // A copy of the content folder whose first layout is replaced by `layout`.
    void UseBrokenLayout(const std::string& layout) {
        UseContentCopy();
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the level is loaded.
        std::ofstream(copy / "Levels" / "Level 0.json") << layout;
    }
    // A copy of the shipped content folder, for the test to change.
    void UseContentCopy() {
        // The process number keeps test programs running side by side out of each other's folder.
        // A leftover folder is removed first, because copying onto existing files is an error
        // without an overwrite option.
        copy = fs::temp_directory_path() / ("content-" + std::to_string(::getpid()));
        fs::remove_all(copy);
        fs::copy(shipped, copy, fs::copy_options::recursive);
        Resources::SetRoot(copy);
    }
    // Reads from the shipped folder even when a copy is in use, so a test starts from the
    // unchanged level. A file that is absent or unreadable makes the parse throw.
    nlohmann::json ShippedLevel(int n) {
        std::ifstream in(shipped / "Levels" / ("Level " + std::to_string(n) + ".json"));
        return nlohmann::json::parse(in);
    }
    // A tap at a point of the screen, pressed in one frame and released in the next, as the window delivers it.
    void Tap(Vector2 at) {
        // The held buttons and the list of changes are both filled in, and must agree: the button
        // is down in the first frame and up in the second. The pointer stays put, so press and
        // release land on the same control.
        FrameInput press;
        press.dt = 1.0f / 60;
        press.input.pointer = at;
        press.input.buttons = 1;
        press.input.changes = {{PressChange::Source::Button, MouseButton::Left, true, at}};
        StepWithInput(rt, press);
        FrameInput release = press;
        release.input.buttons = 0;
        release.input.changes = {{PressChange::Source::Button, MouseButton::Left, false, at}};
        StepWithInput(rt, release);
    }
    // The number of entries a layout file asks for, to compare with what was built. A layout that
    // does not load counts as 0.
    static size_t LayoutEntries(const std::string& path) {
        auto layout = Assets::Load<Tessarin::Tools::LevelEditor::LevelData>(path);
        return layout ? layout->levelObjects.size() : 0;
    }
    void QuickTap(Vector2 at) { GameTest::QuickTap(rt, at); }
    void Wait(float seconds) { GameTest::Wait(rt, seconds); }
    // Counts the direct children of "Level" and not what is nested in them. It needs a loaded
    // scene.
    size_t LevelObjects() { return rt.ActiveScene().Find("Level")->GetTransform().Children().size(); }

    // Declared before the runtime and so destroyed after it: the folder outlives the running game.
    TempDataFolder dataFolder;
    Runtime rt;
    fs::path shipped, copy;
};

TEST_F(GameSceneTest, ManagersRegisterAndTheFirstLayoutIsBuilt) {
    // Has to exist before Load to catch errors logged while the scene is built.
    LogCapture log;
    Load();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Entries().empty() ? "" : log.Entries().back().message);
    ASSERT_TRUE(CORE::DATA && CORE::UI && CORE::FX && CORE::LEVELMANAGER && CORE::SDK && CORE::DEBUG);
    EXPECT_EQ(CORE::LEVELMANAGER->currentLevel, 0);
    // A gate pair is two entries: 1 + 8 + 8 + 3 + 2 + 3 + 2 + 1 + 2 + 1 + 1 + 2 + 1 = 35.
    EXPECT_EQ(LevelObjects(), 35u) << "the runner rig, 8 pieces of ground, 8 crates, 3 pickups, 2 pillar strips, "
                                      "3 speed pads, 2 obstacles, a card, a gate pair, the transition zone, the finish zone, 2 enemies and the sky";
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
    // Press and release are a frame apart here, unlike the quick taps of the next test.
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
    // Reads the position anew at each call, as the toggle moves when the panel opens and closes.
    auto soundAt = [&] { return ui.soundToggle->GetComponent<RectTransform>()->AnchoredPosition(); };
    // Taps are measured from the bottom of the screen and anchored positions from its top: 1280 -
    // 95 = 1185.
    QuickTap({95, 1185});  // the settings button, top left
    // Gives the panel time to finish moving; before that the toggle is not yet where the next tap
    // goes.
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

// Launched with vibration off, the player opens the settings and turns it on: the next pulse is felt at once,
// not only after the next level loads; turned off again, none is.
TEST_F(GameSceneTest, TheVibrationToggleTakesEffectAtOnce) {
    engine::Screen::SetSize(720, 1280);
    // Stored before Load, so the game starts with vibration off.
    Services::SetInt("Vibration", 0);
    Load();
    UIManager& ui = *CORE::UI;
    auto middle = [](const GameObject& go) {
        Vector3 c[4];
        go.GetComponent<RectTransform>()->GetWorldCorners(c);
        // Corners 0 and 2 lie opposite each other, so halfway between them is the centre. Call
        // this once the panel has stopped, since it gives the place of the moment.
        return Vector2{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    };
    EXPECT_FALSE(Haptics::Pulse(1, 0.1f)) << "launched with vibration off";
    auto* settings = rt.ActiveScene().FindObjectOfType<SettingsButton>();
    ASSERT_TRUE(settings);
    QuickTap(middle(settings->GetGameObject()));
    Wait(0.5f);
    QuickTap(middle(ui.vibrationToggle->GetGameObject()));
    ASSERT_TRUE(ui.vibrationToggle->IsOn());
    // The default of -1 tells a setting that was never stored from one stored as off.
    EXPECT_EQ(Services::GetInt("Vibration", -1), 1);
    EXPECT_TRUE(Haptics::Pulse(1, 0.1f)) << "felt at once";
    QuickTap(middle(ui.vibrationToggle->GetGameObject()));
    ASSERT_FALSE(ui.vibrationToggle->IsOn());
    EXPECT_FALSE(Haptics::Pulse(1, 0.1f));
}

// The level's title stands where the settings' toggles fan out: opening them takes it away for good.
TEST_F(GameSceneTest, OpeningTheSettingsTakesTheLevelsTitleAway) {
    engine::Screen::SetSize(720, 1280);
    Load();
    UIManager& ui = *CORE::UI;
    ASSERT_TRUE(ui.levelTitle);
    Wait(0.2f);
    // Shows that the title was fully visible beforehand, without which the zeros below would prove
    // nothing.
    EXPECT_FLOAT_EQ(ui.levelTitle->Shown(), 1) << "the level waits for its start";
    auto* settings = rt.ActiveScene().FindObjectOfType<SettingsButton>();
    ASSERT_TRUE(settings);
    Vector3 c[4];
    settings->GetGameObject().GetComponent<RectTransform>()->GetWorldCorners(c);
    const Vector2 button{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    QuickTap(button);
    Wait(0.5f);
    EXPECT_FLOAT_EQ(ui.levelTitle->Shown(), 0) << "open settings";
    QuickTap(button);
    Wait(0.5f);
    EXPECT_FLOAT_EQ(ui.levelTitle->Shown(), 0) << "closed again, the title stays away";
}

TEST_F(GameSceneTest, CounterPastTheLastLevelLoopsFromTheLoopStart) {
    Services::SetInt("LastLevel", 11);  // levels 0 … 9, then 3, 4, … 9, 3, ...
    Load();
    EXPECT_EQ(CORE::LEVELMANAGER->levelAssetCount, 10);
    // Counter 11 is two past the last level, 9, and so lands on the second level of the loop: 10
    // plays 3 and 11 plays 4.
    EXPECT_EQ(CORE::LEVELMANAGER->GetLevelIndex(10), 4);
    // Here too the gate pair makes two: 1 + 8 + 8 + 1 + 2 + 1 + 3 + 3 + 2 + 1 + 1 + 3 + 1 = 35.
    EXPECT_EQ(LevelObjects(), 35u) << "level 4: rig, 8 pieces of ground, 8 containers, 1 pickup, 2 pillar strips, "
                                      "1 speed pad, 3 obstacles, 3 cards, a gate pair, transition zone, finish zone, 3 enemies, "
                                      "the sky";
}

TEST_F(GameSceneTest, BrokenLayoutIsShownInsteadOfTheLevel) {
    struct Case {
        const char* layout;
        const char* expect;
    };
    // Three ways to fail: an entry naming content that does not exist, a field of the wrong type,
    // and text that is not JSON. Entries are numbered from 0, so "entry 1" is the second.
    const Case cases[] = {
        {R"({"type": "LevelData", "fields": {"levelObjects": [
            {"Object": "Templates/Level/Track"}, {"Object": "Templates/Level/Nowhere"}]}})",
         "entry 1"},
        {R"({"type": "LevelData", "fields": {"levelObjects": [{"Object": 5}]}})", "Object"},
        {"{ not json", "Level 0.json"},
    };
    for (const Case& c : cases) {
        // Resets the shared state by hand between cases, so that each starts with a fresh copy of
        // the content and no managers left in CORE. The runtime is a member and stays the same
        // throughout.
        TearDown();
        SetUp();
        UseBrokenLayout(c.layout);
        Load();
        ASSERT_TRUE(CORE::UI);
        std::string shown = CORE::UI->ErrorMessage();
        EXPECT_NE(shown.find("Levels/Level 0"), std::string::npos) << shown;
        EXPECT_NE(shown.find(c.expect), std::string::npos) << shown;
        // The message must reach the label on the screen, not just the manager.
        EXPECT_EQ(CORE::UI->errorText->GetText(), shown);
        EXPECT_TRUE(CORE::UI->errorText->GetGameObject().ActiveSelf());
    }
}

TEST_F(GameSceneTest, ABrokenLevelIsNeverStartedAndATapGoesOnToTheNext) {
    engine::Screen::SetSize(720, 1280);
    UseContentCopy();
    nlohmann::json level = ShippedLevel(0);
    // The sixth entry, numbered 5 from 0: five good ones come before it and may already have been
    // built when it fails.
    level["fields"]["levelObjects"][5]["Object"] = "Templates/Targets/Nowhere";
    std::ofstream(copy / "Levels" / "Level 0.json") << level.dump(2);
    LogCapture log;
    Load();
    // The log and the screen must both name the file, the entry, the content it asks for and the
    // reason.
    for (const char* named : {"Levels/Level 0.json", "entry 5", "Templates/Targets/Nowhere", "no such content file"}) {
        EXPECT_TRUE(log.Contains(named, LogLevel::Error)) << named;
        EXPECT_NE(CORE::UI->errorText->GetText().find(named), std::string::npos) << CORE::UI->errorText->GetText();
    }
    EXPECT_TRUE(CORE::UI->errorText->GetGameObject().ActiveSelf());
    EXPECT_EQ(LevelObjects(), 0u) << "the five entries before the broken one are gone too";
    CORE::LEVELMANAGER->StartGame();  // as the debug console would
    EXPECT_EQ(CORE::DATA->gameState, GameStates::PreGame);
    // One frame passes before the play control's label is read.
    rt.Step(1.0f / 60);
    Text* label = rt.ActiveScene().Find("HUD")->GetTransform().Find("TapToPlay/Label")->GetGameObject().GetComponent<Text>();
    EXPECT_EQ(label->GetText(), "next level");

    // With a broken level this tap moves the counter on and starts nothing; a second tap is needed
    // to play.
    Tap({360, 640});
    rt.Step(1.0f / 60);
    EXPECT_TRUE(GameTest::Reports().empty()) << "nothing was reported as started";
    EXPECT_EQ(Services::GetInt("LastLevel", -1), 1);
    // The managers are read from CORE again after the change of level, rather than through
    // pointers kept from before.
    ASSERT_TRUE(CORE::UI && CORE::LEVELMANAGER);
    EXPECT_TRUE(CORE::LEVELMANAGER->LoadError().empty());
    EXPECT_EQ(CORE::UI->levelText->GetText(), "Level 2");
    EXPECT_EQ(LevelObjects(), LayoutEntries("Levels/Level 1")) << "the next level is built";
    EXPECT_FALSE(CORE::UI->errorText->GetGameObject().ActiveSelf());
    Tap({360, 640});
    EXPECT_EQ(CORE::DATA->gameState, GameStates::Tutorial);
    // The whole list is compared, so a report for the broken level 1 would fail here as well.
    EXPECT_EQ(GameTest::Reports(), (std::vector<std::string>{"started 2"}));
}

TEST_F(GameSceneTest, ALevelFileAddedToTheFolderIsPlayedInItsTurn) {
    UseContentCopy();
    nlohmann::json extra = ShippedLevel(0);
    auto& objects = extra["fields"]["levelObjects"];
    // A level of its own: the first level without its crates.
    auto crate = [](const nlohmann::json& e) { return e["Object"].get<std::string>().find("Crate") != std::string::npos; };
    const size_t before = objects.size();
    // remove_if moves the entries to keep to the front, and erase cuts off what is left behind
    // them.
    objects.erase(std::remove_if(objects.begin(), objects.end(), crate), objects.end());
    // If no entry matched, the new level would equal the first one and the counts below could not
    // tell them apart.
    ASSERT_LT(objects.size(), before);
    std::ofstream(copy / "Levels" / "Level 10.json") << extra.dump(2);
    // With eleven levels, counter 10 is still inside the list and plays the new file; with ten it
    // would loop back to level 3.
    Services::SetInt("LastLevel", 10);
    Load();
    EXPECT_TRUE(CORE::LEVELMANAGER->LoadError().empty()) << CORE::LEVELMANAGER->LoadError();
    EXPECT_EQ(CORE::LEVELMANAGER->levelAssetCount, 11);
    EXPECT_EQ(CORE::UI->levelText->GetText(), "Level 11");
    // Compared with the edited list in memory, then with the file as the game itself reads it.
    EXPECT_EQ(LevelObjects(), objects.size());
    EXPECT_EQ(LevelObjects(), LayoutEntries("Levels/Level 10"));
}

TEST_F(GameSceneTest, AGapInTheLevelNumbersIsAnErrorNamingTheMissingFile) {
    UseContentCopy();
    // The folder still holds ten level files, but numbered 0 and 2 to 10, so counting files alone
    // would not reveal the gap.
    fs::rename(copy / "Levels" / "Level 1.json", copy / "Levels" / "Level 10.json");
    LogCapture log;
    Load();
    const std::string& error = CORE::LEVELMANAGER->LoadError();
    EXPECT_NE(error.find("Levels/Level 1.json is missing"), std::string::npos) << error;
    EXPECT_NE(error.find("Level 10.json"), std::string::npos) << error;
    EXPECT_TRUE(log.Contains("Levels/Level 1.json is missing", LogLevel::Error));
    EXPECT_NE(CORE::UI->errorText->GetText().find(error), std::string::npos);
    // Level 0 has its file and is the one due, yet nothing is built while the numbering has a gap.
    EXPECT_EQ(LevelObjects(), 0u);
    // Starting by a direct call, past the play control, must be refused too: the state stays as it
    // was and no start is reported.
    CORE::LEVELMANAGER->StartGame();
    EXPECT_EQ(CORE::DATA->gameState, GameStates::PreGame);
    EXPECT_TRUE(GameTest::Reports().empty());
}

}  // namespace
