/*
 * Gives gameplay tests a fresh scene: SetUp clears what earlier tests left in the shared managers
 * and services, stores the starting values, then builds the managers and the target holder. Tests
 * add their own objects, pass time with Run and read the outcome from the scene or from the
 * services.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/targets/TargetHolder.h"
#include "tests/game/CoreManagers.h"
#include "tests/game/GameTestServices.h"

namespace Tessarin::Testing {

// A headless game scene with the managers, the target registry and a standing
// player, stepped at 60 frames a second. Templates live in a scene that never runs.
class GameplayFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        rt.AddSubsystem<engine::TweenManager>();
        // Stored before the managers are built, so these values are already there if one is read
        // during the build.
        Main::Services::SetInt("Money", 0);
        Main::Services::SetInt("BombLevel", 0);
        Main::Services::SetFloat("INCOME", 1);
        auto managers = GameTest::BuildCoreManagers(scene());
        data = managers.data;
        data->BombDamages = {10, 15, 20};
        levels = managers.levels;
        holder = &scene().CreateObject("Targets").AddComponent<TargetHolder>();
    }

    engine::Scene& scene() { return rt.ActiveScene(); }

    // A player standing at z, not running until the level starts.
    PlayerController& AddPlayer(float z) {
        auto& go = scene().CreateObject("Player");
        go.SetTag("Player");
        go.GetTransform().SetPosition({0, 0, z});
        auto& move = go.AddComponent<Tools::Player::PlayerMovementController>();
        move.speed = PlayerController::NormalSpeed;
        auto& p = go.AddComponent<PlayerController>();
        p.movementController = &move;
        p.platformParent = &scene().CreateObject("PlatformRow").GetTransform();
        return p;
    }

    void Run(float seconds) {
        // Rounds to the nearest frame. 0.1 s divided by a float 60th can land just under 6, and
        // cutting it off would lose a frame.
        int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i) rt.Step(Frame);
    }

    int CountNamed(const std::string& prefix) {
        int n = 0;
        for (engine::Transform* r : scene().Roots())
            r->GetGameObject().Walk([&](const engine::GameObject& go) {
                // rfind from position 0 matches only at the start of the name. Objects marked
                // destroyed can still hang in the tree, so they are left out of the count.
                if (go.Name().rfind(prefix, 0) == 0 && !go.IsDestroyed()) ++n;
                return true;
            });
        return n;
    }

    TempDataFolder dataFolder;
    // Members are destroyed in reverse order: the templates scene, built with a pointer to the
    // runtime, goes before it, and the data folder goes last.
    engine::Runtime rt;
    engine::Scene templates{&rt, "Templates", false};
    Main::GameData* data = nullptr;
    Main::LevelManager* levels = nullptr;
    TargetHolder* holder = nullptr;
};

}  // namespace Tessarin::Testing
