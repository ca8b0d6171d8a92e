#pragma once
// The shipped game scene after the first won level, with money to spend: the
// upgrade panel shows, and the tests tap its buttons through the input module.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/meta/UpgradeButton.h"
#include "tests/game/GameTestServices.h"

namespace Tessarin::Testing {

using Tools::UpgradeSystem::UpgradeButton;

class UpgradeScene : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        engine::Assets::UnloadAll();
        engine::Screen::SetSize(720, 1280);
        Main::RunTally::Reset();
        // As after the first level: won once, its tutorials behind the player.
        Main::Services::SetInt("LastLevel", 1);
        Main::Services::SetInt("IsTutorialFinished", 1);
    }
    void TearDown() override {
        rt.reset();
        engine::Assets::UnloadAll();
        Main::CORE::Clear();
        GameTest::ResetServices();
    }

    // The game scene (again, for the next level), with `money` stored, after its first frame.
    void Load(int money) {
        Main::Services::SetInt("Money", money);
        rt = std::make_unique<engine::Runtime>();
        engine::InstallSubsystems(*rt);
        RegisterGame(*rt);
        rt->LoadSceneNow(1);
        rt->Step(Frame);
    }
    engine::Scene& scene() { return rt->ActiveScene(); }
    Main::GameData& data() { return *Main::CORE::DATA; }

    // The panel's button on the object of that name ("Income", "FireRate", "Platform").
    UpgradeButton& Button(const std::string& name) {
        for (UpgradeButton* b : scene().FindObjectsOfType<UpgradeButton>(true))
            if (b->GetGameObject().Name() == name) return *b;
        throw std::runtime_error("no upgrade button " + name);
    }
    static engine::Vector2 Middle(const engine::GameObject& go) {
        engine::Vector3 c[4];
        go.GetComponent<engine::RectTransform>()->GetWorldCorners(c);
        return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    }
    // A finger's tap: pressed in one frame, lifted in the next.
    void Tap(engine::Vector2 at) {
        engine::FrameInput press;
        press.dt = Frame;
        press.input.pointer = at;
        press.input.buttons = 1;
        press.input.changes = {{engine::PressChange::Source::Button, engine::MouseButton::Left, true, at}};
        engine::StepWithInput(*rt, press);
        engine::FrameInput release = press;
        release.input.buttons = 0;
        release.input.changes = {{engine::PressChange::Source::Button, engine::MouseButton::Left, false, at}};
        engine::StepWithInput(*rt, release);
    }
    void Tap(const UpgradeButton& b) { Tap(Middle(b.GetGameObject())); }
    // The road above the panel: the tap starts the level.
    void TapToStart() { Tap(engine::Vector2{360, 800}); }
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += Frame) rt->Step(Frame);
    }
    // Which background the button shows: its own colour or the grey of "cannot buy".
    static bool Lit(const UpgradeButton& b) { return b.BackgroundImage->sprite == b.BackgroundIcon; }

    TempDataFolder dataFolder;
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace Tessarin::Testing
