#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/run/FrameInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/cards/ProgressBarController.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/core/CORE.h"
#include "game/core/DebugOptions.h"
#include "game/core/GameData.h"
#include "game/core/GameStates.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "tests/game/GameTestServices.h"
#include "tests/input/QuickTap.h"

using namespace engine;
using namespace Tessarin;

namespace {

constexpr float Frame = 1.0f / 60;
// The smallest text a player must read, in screen pixels: the height of its tallest letter.
constexpr float SmallestText = 12;

struct Shape {
    int w, h;
    // Whether the text must read at the smallest size here: every phone from 360 pixels across and every landscape
    // screen from 720 pixels high; lower screens get the same layout, smaller.
    bool readable;
};
const Shape Shapes[] = {{360, 640, true},   {720, 1280, true},   {360, 760, true},  {1080, 2400, true},
                        {1280, 720, true},  {1920, 1080, true},  {2400, 1080, true}, {1920, 600, false},
                        {1280, 400, false}, {640, 360, false}};

struct Box {
    float x0, y0, x1, y1;
    bool Inside(const Box& o, float slack = 0.5f) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    bool Overlaps(const Box& o) const { return std::min(x1, o.x1) - std::max(x0, o.x0) > 0.5f && std::min(y1, o.y1) - std::max(y0, o.y0) > 0.5f; }
};

Box OnScreen(const RectTransform& r) {
    Vector3 c[4];
    r.GetWorldCorners(c);
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const Vector3& p : c) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b;
}

std::string PathOf(const GameObject& go) {
    std::string path = go.Name();
    for (const Transform* t = go.GetTransform().Parent(); t; t = t->Parent()) path = t->GetGameObject().Name() + "/" + path;
    return path;
}

// What the screen shows a player: the controls a finger can reach (in drawing order), the progress bar, the texts.
struct Shown {
    struct Control {
        std::string path;
        Box box;
    };
    std::vector<Control> controls, bar;
    struct Label {
        std::string path, text;
        Box box;
        float height;  // of its tallest letter, in pixels
    };
    std::vector<Label> texts;
};

Shown Look(Scene& scene) {
    Shown shown;
    const Box screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    std::vector<Canvas*> canvases = scene.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        canvas->GetGameObject().Walk(
            [&](const GameObject& go) {
                auto* rect = go.GetComponent<RectTransform>();
                if (!rect || &go == &canvas->GetGameObject()) return true;
                Box box = OnScreen(*rect);
                // A screen-wide catcher (the tap to play, a level's end screen) lies over everything drawn before it:
                // what is under it cannot be touched.
                for (Graphic* g : rect->Graphics())
                    if (g->raycastTarget && screen.Inside(box)) shown.controls.clear(), shown.bar.clear();
                if (box.Inside(screen) && screen.Inside(box)) return true;
                auto* control = go.GetComponent<Selectable>();
                if (control && control->IsActiveAndEnabled() && control->IsInteractable())
                    shown.controls.push_back({PathOf(go), box});
                if (go.GetComponent<Tessarin::ProgressBarController>()) {
                    shown.bar.push_back({PathOf(go), box});
                    for (Transform* end : go.GetTransform().Children())
                        if (auto* r = end->GetGameObject().GetComponent<RectTransform>()) shown.bar.push_back({PathOf(end->GetGameObject()), OnScreen(*r)});
                }
                auto* text = go.GetComponent<Text>();
                if (text && text->IsActiveAndEnabled() && !text->GetText().empty() && text->GetColor().a > 0.3f) {
                    float tallest = 0;
                    for (const GlyphQuad& q : text->Layout().quads) tallest = std::max(tallest, q.max.y - q.min.y);
                    shown.texts.push_back({PathOf(go), text->GetText(), box, tallest * go.GetTransform().LossyScale().y});
                }
                return true;
            },
            false);
    }
    return shown;
}

// Lays the screen out at every shape and checks what a player meets: every control and text on the screen, no
// control over another or over the progress bar (one tucked wholly under a later one, as the closed settings
// toggles under their button, is hidden), and every text tall enough to read.
void CheckEveryShape(Runtime& rt, const std::string& what) {
    for (const Shape& shape : Shapes) {
        SCOPED_TRACE(testing::Message() << what << " at " << shape.w << "x" << shape.h);
        Screen::SetSize(shape.w, shape.h);
        UISystem::Layout(rt.ActiveScene());
        Shown shown = Look(rt.ActiveScene());
        const Box screen{0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)};
        for (size_t i = 0; i < shown.controls.size(); ++i) {
            const auto& a = shown.controls[i];
            EXPECT_TRUE(a.box.Inside(screen)) << a.path << " reaches past the screen: " << a.box.x0 << ".." << a.box.x1
                                              << " x " << a.box.y0 << ".." << a.box.y1;
            for (size_t j = i + 1; j < shown.controls.size(); ++j) {
                const auto& b = shown.controls[j];
                if (a.box.Overlaps(b.box) && !a.box.Inside(b.box, 0))
                    ADD_FAILURE() << a.path << " and " << b.path << " overlap";
            }
            for (const auto& part : shown.bar)
                if (a.box.Overlaps(part.box)) ADD_FAILURE() << a.path << " covers " << part.path;
        }
        for (const auto& t : shown.texts) {
            EXPECT_TRUE(t.box.Inside(screen)) << t.path << " \"" << t.text << "\" reaches past the screen";
            if (shape.readable) {
                EXPECT_GE(t.height, SmallestText) << t.path << " \"" << t.text << "\" is " << t.height << " px tall";
            }
        }
    }
    Screen::SetSize(720, 1280);
    UISystem::Layout(rt.ActiveScene());
}

// The shipped game scene after a won level, with the frame counter switched on, looked at on every screen shape.
class ScreenLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        Screen::SetSize(720, 1280);
        Main::Services::SetInt("LastLevel", 1);
        Main::Services::SetInt("Money", 5000);
        Main::Services::SetInt("FPS", 1);
        RegisterEngineComponents();
        InstallSubsystems(rt);
        RegisterGame(rt);
        rt.LoadSceneNow(1);
        rt.Step(Frame);
    }
    void TearDown() override {
        Screen::SetSize(720, 1280);
        Assets::UnloadAll();
        Main::CORE::Clear();
        GameTest::ResetServices();
    }
    // The built-in player's frames, through the input module, until `done` or `seconds` of game clock.
    template <class F>
    bool PlayUntil(AutoPlayer& player, float seconds, F&& done) {
        for (float t = 0; t < seconds; t += Frame) {
            if (done()) return true;
            player.Feed(rt);
            FrameInput f;
            f.input = rt.Get<Input>()->Pending();
            StepWithInput(rt, f);
        }
        return done();
    }
    Vector2 MiddleOf(GameObject& go) { return *go.GetComponent<RectTransform>()->VisibleMiddle(); }

    TempDataFolder dataFolder;
    Runtime rt;
};

TEST_F(ScreenLayoutTest, EveryScreenFitsEveryShapeWithReadableTextAndNoControlOverAnotherAndThePlayerTouchesOnlyTheScreen) {
    auto& ui = *Main::CORE::UI;
    CheckEveryShape(rt, "the start screen");
    GameObject& settings = rt.ActiveScene().Find("HUD")->GetTransform().Find("SettingsOpen")->GetGameObject();
    GameTest::QuickTap(rt, MiddleOf(settings));
    GameTest::Wait(rt, 0.5f);
    CheckEveryShape(rt, "the settings, open");
    GameTest::QuickTap(rt, MiddleOf(settings));
    GameTest::Wait(rt, 0.5f);

    AutoPlayer player(false);
    ASSERT_TRUE(PlayUntil(player, 5, [] { return Main::IsPlaying(Main::CORE::DATA->GameState()); }));
    GameTest::Wait(rt, 2);
    CheckEveryShape(rt, "the run");
    ASSERT_TRUE(PlayUntil(player, 60, [&] { return ui.applyArea->ActiveInHierarchy(); })) << "the card phase's button shows";
    CheckEveryShape(rt, "the card phase");
    // The built-in player presses only what is on the screen: with the button moved off it, the phase waits.
    auto* area = ui.applyArea->GetComponent<RectTransform>();
    Vector2 home = area->AnchoredPosition();
    area->SetAnchoredPosition({0, -2000});
    EXPECT_FALSE(PlayUntil(player, 8, [] { return !TransitionPhaseController::Instance->IsRunning(); }))
        << "the phase closed with its button off the screen";
    area->SetAnchoredPosition(home);
    ASSERT_TRUE(PlayUntil(player, 20, [] { return !TransitionPhaseController::Instance->IsRunning(); }))
        << "the built-in player closes the phase with the button";

    Main::DebugOptions::FinishGame();
    GameTest::Wait(rt, 1.5f);
    CheckEveryShape(rt, "the win screen");
}

TEST_F(ScreenLayoutTest, TheLossScreenFitsEveryShape) {
    GameTest::QuickTap(rt, {360, 700});
    Main::DebugOptions::GameOver();
    GameTest::Wait(rt, 1.5f);
    CheckEveryShape(rt, "the loss screen");
}

// The two sample scenes: their buttons and labels on every screen shape too.
TEST_F(ScreenLayoutTest, TheSampleScenesFitEveryShape) {
    for (int scene : {3, 4}) {
        rt.LoadSceneNow(scene);
        GameTest::Wait(rt, 0.5f);
        CheckEveryShape(rt, "sample scene " + std::to_string(scene));
    }
}

}  // namespace
