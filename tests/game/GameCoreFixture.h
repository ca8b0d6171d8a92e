#pragma once
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/Debugger.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/SDK.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"

// The core managers of the game scene, built headless in code, over an empty
// settings store. Seed the store in Seed() before the managers are created.
class GameCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tessarin::RegisterGameTypes();
        Tessarin::Main::CORE::Clear();
        Tessarin::Main::Services::ResetAll();
    }
    void TearDown() override {
        Tessarin::Main::CORE::Clear();
        Tessarin::Main::Services::ResetAll();
    }
    // Creates the managers in the scene's order: the HUD registers before the data.
    void Build() {
        auto& s = rt.ActiveScene();
        s.CreateObject("SDK").AddComponent<Tessarin::Main::SDK>();
        s.CreateObject("Debugger").AddComponent<Tessarin::Main::Debugger>();
        ui = &s.CreateObject("UIManager").AddComponent<Tessarin::Main::UIManager>();
        fx = &s.CreateObject("FXManager").AddComponent<Tessarin::Main::FXManager>();
        data = &s.CreateObject("GameData").AddComponent<Tessarin::Main::GameData>();
        levels = &s.CreateObject("LevelManager").AddComponent<Tessarin::Main::LevelManager>();
    }
    void Frame() { rt.Step(1.0f / 60.0f); }
    const std::vector<std::string>& Reports() { return Tessarin::Main::Services::SentReports(); }

    engine::Runtime rt;
    Tessarin::Main::UIManager* ui = nullptr;
    Tessarin::Main::FXManager* fx = nullptr;
    Tessarin::Main::GameData* data = nullptr;
    Tessarin::Main::LevelManager* levels = nullptr;
};
