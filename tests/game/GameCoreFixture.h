#pragma once
#include <gtest/gtest.h>

#include "GameTestServices.h"
#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/fx/FeedbackTarget.h"
#include "game/extensions/FPSDisplay.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/SDK.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"

// Counts the plays of the feedback player it sits beside.
class PlayCounter : public engine::Component, public engine::IFeedbackTarget {
public:
    int plays = 0;
    void PlayFeedback() override { ++plays; }
};

// The core managers of the game scene, built headless in code, over an empty
// settings store. Seed the store in Seed() before the managers are created.
class GameCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::InstallSubsystems(rt);
        Tessarin::RegisterGameTypes();
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
    }
    void TearDown() override {
        Tessarin::Main::CORE::Clear();
        GameTest::ResetServices();
    }
    // Creates the managers in the scene's order: the HUD registers before the data.
    void Build() {
        auto& s = rt.ActiveScene();
        s.CreateObject("SDK").AddComponent<Tessarin::Main::SDK>();
        s.CreateObject("Debugger").AddComponent<Tessarin::Main::Debugger>();
        BuildHud();
        auto& fxObject = s.CreateObject("FXManager");
        fxObject.SetActive(false);  // players first, then the manager wakes and collects them
        fx = &fxObject.AddComponent<Tessarin::Main::FXManager>();
        for (const char* name : {"OnStart", "OnWin", "OnLose", "OnHit", "OnHitHard", "Light"}) {
            auto& go = s.CreateObject(name, &fxObject.GetTransform());
            auto& player = go.AddComponent<engine::FeedbackPlayer>();
            player.steps.push_back({engine::FeedbackKind::Play, 0, &go.AddComponent<PlayCounter>()});
        }
        fxObject.SetActive(true);
        data = &s.CreateObject("GameData").AddComponent<Tessarin::Main::GameData>();
        levels = &s.CreateObject("LevelManager").AddComponent<Tessarin::Main::LevelManager>();
    }
    engine::GameObject& Element(const char* name, engine::Transform& parent) {
        auto& go = rt.ActiveScene().CreateObject(name, &parent);
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    // The HUD: a canvas with the labels, the settings toggles and panels, and the manager.
    void BuildHud() {
        auto& canvas = rt.ActiveScene().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.SetActive(false);
        engine::Transform& c = canvas.GetTransform();
        ui = &canvas.AddComponent<Tessarin::Main::UIManager>();
        ui->levelText = &Element("LevelText", c).AddComponent<engine::Text>();
        ui->moneyText = &Element("MoneyText", c).AddComponent<engine::Text>();
        ui->errorText = &Element("ErrorText", c).AddComponent<engine::Text>();
        ui->upgradeButtonParent = &Element("UpgradeButtons", c);
        auto& panel = Element("FPSPanel", c);
        panel.AddComponent<Tessarin::Extentions::FPSDisplay>().fpsText = &panel.AddComponent<engine::Text>();
        ui->fpsPanel = &panel;
        ui->soundToggle = &Element("Sound", c).AddComponent<engine::Toggle>();
        ui->vibrationToggle = &Element("Vibration", c).AddComponent<engine::Toggle>();
        ui->fpsToggle = &Element("FPS", c).AddComponent<engine::Toggle>();
        ui->applyArea = &Element("ApplyArea", c);
        ui->applyArea->SetActive(false);
        canvas.SetActive(true);
    }
    int Plays(const char* feedback) { return fx->Get(feedback).GetComponent<PlayCounter>()->plays; }
    void Frame() { rt.Step(1.0f / 60.0f); }
    std::vector<std::string> Reports() { return GameTest::Reports(); }

    TempDataFolder dataFolder;
    engine::Runtime rt;
    Tessarin::Main::UIManager* ui = nullptr;
    Tessarin::Main::FXManager* fx = nullptr;
    Tessarin::Main::GameData* data = nullptr;
    Tessarin::Main::LevelManager* levels = nullptr;
};
