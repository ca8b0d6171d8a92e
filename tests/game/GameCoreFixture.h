#pragma once
#include <gtest/gtest.h>

#include "CoreManagers.h"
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

using GameTest::PlayCounter;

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
        auto m = GameTest::BuildCoreManagers(rt.ActiveScene());
        ui = m.ui;
        fx = m.fx;
        data = m.data;
        levels = m.levels;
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
