/*
 * Checks what the HUD manager does with its toggles, panels and upgrade buttons, and which
 * feedback players the effects manager registers and plays. Tests build the managers, advance 1/60
 * s frames and read anchored positions, active flags and play counts. Values the HUD shows at
 * start-up have to be stored before Build().
 */
#include "GameCoreFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerController.h"

using namespace Tessarin::Main;
namespace S = Tessarin::Main::Services;
using engine::Vector2;

namespace {

Vector2 Anchored(engine::Component& c) { return c.GetComponent<engine::RectTransform>()->AnchoredPosition(); }

TEST_F(GameCoreTest, SettingsTogglesStartFromTheStoreAndWriteItBack) {
    S::SetInt("FPS", 1);
    S::SetInt("Vibration", 2);
    Build();
    Frame();
    EXPECT_TRUE(ui->soundToggle->IsOn());
    EXPECT_FALSE(ui->vibrationToggle->IsOn()) << "a stored 2 reads as off";
    EXPECT_TRUE(ui->fpsToggle->IsOn());
    EXPECT_TRUE(ui->fpsPanel->ActiveSelf());
    // Changing a toggle writes the store and updates the panel at once; no frame is stepped before
    // the checks.
    ui->soundToggle->SetIsOn(false);
    ui->fpsToggle->SetIsOn(false);
    EXPECT_EQ(S::GetInt("Sound", -1), 0);
    EXPECT_EQ(S::GetInt("FPS", -1), 0);
    EXPECT_FALSE(ui->fpsPanel->ActiveSelf());
}

// A counter of 1 means one level has been won; at 0, on a first run, the buttons are hidden.
TEST_F(GameCoreTest, UpgradeButtonsStayOnceALevelIsWon) {
    S::SetInt("LastLevel", 1);
    Build();
    Frame();
    EXPECT_TRUE(ui->upgradeButtonParent->ActiveSelf());
}

TEST_F(GameCoreTest, SettingsPanelFansOutAndStacksBackIn0_3Seconds) {
    Build();
    Frame();
    ui->ToggleSettings(true);
    // 20 frames are about 0.33 s, just past the 0.3 s animation.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Anchored(*ui->soundToggle), Vector2(160, -210));
    EXPECT_EQ(Anchored(*ui->vibrationToggle), Vector2(95, -325));
    EXPECT_EQ(Anchored(*ui->fpsToggle), Vector2(160, -440));
    EXPECT_EQ(ui->fpsPanel->GetComponent<engine::RectTransform>()->AnchoredPosition(), Vector2(150, -600));
    ui->ToggleSettings(false);
    Frame();
    ui->ToggleSettings(true);  // reopening while closing: both animations run on
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(Anchored(*ui->soundToggle), Vector2(160, -210));
    ui->ToggleSettings(false);
    for (int i = 0; i < 20; ++i) Frame();
    for (auto* t : {&*ui->soundToggle, &*ui->vibrationToggle, &*ui->fpsToggle}) EXPECT_EQ(Anchored(*t), Vector2(95, -95));
    EXPECT_EQ(ui->fpsPanel->GetComponent<engine::RectTransform>()->AnchoredPosition(), Vector2(150, -300));
}

// The delay runs on scaled time: one second at speed 0.5 takes two real ones, about 120 frames.
TEST_F(GameCoreTest, ApplyAreaShowsOneSecondOfGameTimeAfterTheTransitionStarts) {
    for (float speed : {1.0f, 0.5f}) {
        Build();
        Frame();
        data->SetGameSpeed(speed);
        Tessarin::Tools::Player::PlayerController::OnTransitionStarted.Invoke();
        int frames = 0;
        // The cap of 600 frames ends the loop if the area does not appear.
        while (!ui->applyArea->ActiveSelf() && frames < 600) {
            Frame();
            ++frames;
        }
        EXPECT_NEAR(frames / 60.0, 1.0 / speed, 0.05) << "speed " << speed;
        // Needed before the next pass builds a second HUD, since both would otherwise listen to
        // the same static event; the final count of 0 depends on it too.
        ui->GetGameObject().SetActive(false);  // unsubscribes
        data->SetGameSpeed(1);
    }
    EXPECT_EQ(Tessarin::Tools::Player::PlayerController::OnTransitionStarted.ListenerCount(), 0u);
}

TEST_F(GameCoreTest, FeedbackRegistryHoldsTheActivePlayersByExactName) {
    Build();
    EXPECT_EQ(fx->List().size(), 6u);
    for (const char* name : {"OnStart", "OnWin", "OnLose", "OnHit", "OnHitHard", "Light"})
        EXPECT_TRUE(fx->List().count(name)) << name;
    EXPECT_THROW(fx->Get("onwin"), std::out_of_range) << "lookup is case-sensitive";
    // Players added later are not registered while the game runs.
    rt.ActiveScene().CreateObject("Late", &fx->GetTransform()).AddComponent<engine::FeedbackPlayer>();
    EXPECT_EQ(fx->List().count("Late"), 0u);
    Frame();
    levels->StartGame();
    levels->FinishGame();
    EXPECT_EQ(Plays("OnStart"), 1);
    EXPECT_EQ(Plays("OnWin"), 1);
    EXPECT_EQ(Plays("OnLose"), 0);
}

// Registration takes the manager's own object first, then its children in order: "A" and "B" go
// in, "Hidden" is skipped, and the second "A" logs an error and ends the collecting before "C".
// That leaves three entries, and the ones registered before the clash stay usable.
TEST_F(GameCoreTest, FeedbackRegistryEdgeCases) {
    engine::LogCapture log;
    auto& s = rt.ActiveScene();
    auto& root = s.CreateObject("Effects");
    // Kept inactive until the children exist, because the players are collected when the manager
    // wakes.
    root.SetActive(false);
    root.AddComponent<engine::FeedbackPlayer>();  // on the manager's own object
    auto& manager = root.AddComponent<FXManager>();
    for (const char* name : {"A", "Hidden", "B", "A", "C"}) {
        auto& go = s.CreateObject(name, &root.GetTransform());
        go.AddComponent<engine::FeedbackPlayer>();
        if (std::string(name) == "Hidden") go.SetActive(false);
    }
    root.SetActive(true);
    const auto& list = manager.List();
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(list.count("Effects"));
    EXPECT_TRUE(list.count("A") && list.count("B"));
    EXPECT_FALSE(list.count("Hidden")) << "inactive players are never registered";
    EXPECT_FALSE(list.count("C")) << "players after a clash stay unregistered";
    EXPECT_TRUE(log.Contains("\"A\"", engine::LogLevel::Error));
}

}  // namespace
