#include "engine/core/Resources.h"
#include "engine/content/AssetDatabase.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/GameStates.h"
#include "game/core/UIManager.h"
#include "tests/game/GameTestServices.h"
#include "tests/input/QuickTap.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

// The layout pass lays out only what changed; these are the changes that must
// still reach everything that hangs from the changed element.
class LayoutPassTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // A 200×100 panel near the top left, with a badge on its bottom right corner.
        panel = &Element("panel", canvas->GetTransform(), {0, 1}, {0, 1}, {150, -300}, {200, 100});
        badge = &Element("badge", panel->GetTransform(), {1, 0}, {1, 0}, {0, 0}, {10, 10});
        badge->GetGameObject().AddComponent<Image>();
        Step();
    }
    void Step() { rt.Step(1.0f / 60.0f); }
    Vector2 BadgeAt() const {
        Vector3 p = badge->GetTransform().Position();
        return {p.x, p.y};
    }
    static void ExpectNear(Vector2 got, Vector2 want) {
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
    }

    RectTransform* panel = nullptr;
    RectTransform* badge = nullptr;
};

TEST_F(LayoutPassTest, ABadgeStaysOnItsPanelsCornerWhateverHappensToThePanel) {
    ExpectNear(BadgeAt(), {250, 930});
    panel->SetAnchoredPosition({200, -300});  // slid right: the badge rides along
    Step();
    ExpectNear(BadgeAt(), {300, 930});
    panel->SetSizeDelta({300, 200});  // grown about its centre: the corner moves out
    Step();
    ExpectNear(BadgeAt(), {350, 880});
    panel->SetPivot({0, 1});  // hung from its top left corner, which stays where the anchored position says
    Step();
    ExpectNear(BadgeAt(), {500, 780});
    panel->SetAnchors({0, 0}, {0, 0});  // anchored at the bottom left of the screen instead
    Step();
    ExpectNear(BadgeAt(), {500, -500});
}

TEST_F(LayoutPassTest, ABadgeMovedToAnotherPanelSitsOnThatPanelsCorner) {
    auto& other = Element("other", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    Step();
    badge->GetTransform().SetParent(&other.GetTransform(), false);
    Step();
    ExpectNear(BadgeAt(), {560, 620});
}

TEST_F(LayoutPassTest, AHiddenPanelsBadgeTakesItsPlaceWhenThePanelShowsAgain) {
    auto& strip = Element("strip", canvas->GetTransform(), {0, 0}, {1, 0}, {0, 100}, {0, 100});
    panel->GetTransform().SetParent(&strip.GetTransform(), false);
    panel->SetAnchors({0, 0}, {1, 0});  // as wide as the strip and 100 high, centred on its bottom edge
    panel->SetSizeDelta({0, 100});
    panel->SetAnchoredPosition({0, 0});
    Step();
    ExpectNear(BadgeAt(), {720, 0});
    panel->GetGameObject().SetActive(false);
    Step();
    strip.SetSizeDelta({-360, 100});  // the strip shrinks to the screen's middle half while the panel is hidden
    Step();
    panel->GetGameObject().SetActive(true);
    Step();
    ExpectNear(BadgeAt(), {540, 0});
}

TEST_F(LayoutPassTest, ANewScreenSizeLaysEverythingOutAgain) {
    Screen::SetSize(1080, 1920);  // one and a half times the reference: every pixel measure grows by half
    Step();
    ExpectNear(BadgeAt(), {375, 1395});
    EXPECT_TRUE(badge->ContainsScreenPoint({382, 1402}));
    EXPECT_FALSE(badge->ContainsScreenPoint({384, 1402}));
    Screen::SetSize(720, 1280);
    Step();
    ExpectNear(BadgeAt(), {250, 930});
}

TEST_F(LayoutPassTest, ABadgeMadeAndPlacedInOneFrameIsLaidOutByTheNextPass) {
    auto& go = scene().CreateObject("late", &panel->GetTransform());
    auto& r = go.AddComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 1};  // written straight into the fields, as a content file does
    r.sizeDelta = {20, 20};
    Step();
    Vector3 p = r.GetTransform().Position();
    ExpectNear({p.x, p.y}, {50, 1030});
}

// The shipped HUD on a bigger phone: the settings button is where the player
// sees it, and the panel it opens answers taps at its new size.
class ShippedHudLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        Screen::SetSize(720, 1280);
        RegisterEngineComponents();
        InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        rt.Step(1.0f / 60.0f);
    }
    void TearDown() override {
        Screen::SetSize(720, 1280);
        Assets::UnloadAll();
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
    }
    void QuickTap(Vector2 at) { GameTest::QuickTap(rt, at); }
    void Wait(float seconds) { GameTest::Wait(rt, seconds); }

    TempDataFolder dataFolder;
    Runtime rt;
};

TEST_F(ShippedHudLayoutTest, OnABiggerScreenTheSettingsOpenAndTheirTogglesAnswerWhereTheyAreDrawn) {
    auto& ui = *Tessarin::Main::CORE::UI;
    Screen::SetSize(1080, 1920);
    rt.Step(1.0f / 60);
    QuickTap({142, 1920 - 142});  // the settings button, top left, one and a half times as far in
    Wait(0.5f);
    QuickTap({240, 1920 - 315});  // the sound toggle where it fanned out to
    EXPECT_FALSE(ui.soundToggle->IsOn());
    EXPECT_EQ(Tessarin::Main::CORE::DATA->gameState, Tessarin::Main::GameStates::PreGame);
}

}  // namespace
