#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/RunTally.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"

namespace GameTest {

// A test of the shipped game scene on a level of its own (UseLevel), in a data
// folder of its own, with the game's shared state (managers, tallies, services,
// loaded content) fresh before and cleared after.
class LevelCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tessarin::Main::CORE::Clear();
        Tessarin::Main::RunTally::Reset();
        ResetServices();
        engine::Assets::UnloadAll();
    }
    void TearDown() override {
        rt.reset();
        engine::Assets::UnloadAll();
        level.reset();
        Tessarin::Main::CORE::Clear();
    }
    void UseLevel(const std::string& name, const std::vector<std::string>& entries, const std::string& fields = "") {
        level.reset();  // the copy puts back the content root it found
        level = std::make_unique<LevelCopy>(name, entries, fields);
    }
    // The game scene, started on the level.
    engine::Runtime& StartGame() {
        rt = std::make_unique<engine::Runtime>();
        engine::InstallSubsystems(*rt);
        Tessarin::RegisterGame(*rt);
        rt->LoadSceneNow(1);
        return *rt;
    }

    TempDataFolder dataFolder;
    std::unique_ptr<LevelCopy> level;
    std::unique_ptr<engine::Runtime> rt;
};

}  // namespace GameTest
