#pragma once
// A headless game scene with the core managers and a running character on a
// row of three platforms, for the player tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/SpeedModifier.h"

namespace PlayerTests {

using namespace engine;
using namespace Tessarin;
using namespace Tessarin::Tools::Player;

class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        Scene& s = rt.ActiveScene();
        GameObject& managers = s.CreateObject("Managers");
        data = &managers.AddComponent<Main::GameData>();
        managers.AddComponent<Main::FXManager>();
        managers.AddComponent<Main::UIManager>();
        levels = &managers.AddComponent<Main::LevelManager>();

        row = &s.CreateObject("Platforms").GetTransform();
        for (int i = 0; i < 3; ++i) {
            Transform& p = s.CreateObject("Platform" + std::to_string(i), row).GetTransform();
            p.SetLocalPosition({0, 0, -1.5f - 1.2f * static_cast<float>(i)});
            platforms.push_back(&p);
        }
        character = &s.CreateObject("Player");
        character->SetTag("Player");
        move = &character->AddComponent<PlayerMovementController>();
        move->speed = PlayerController::NormalSpeed;
        BeforePlayer();
        player = &character->AddComponent<PlayerController>();
        player->platformParent = row;
        for (auto* p : platforms) player->platforms.emplace_back(p);
        player->movementController = move;
        player->fireRateClampValues = {0.5f, 2.0f};
        player->fireRangeClampValues = {5.0f, 20.0f};
        player->SetInitFireValues();  // again, now that the clamps are set
        rt.Step(1.0f / 60.0f);        // Start: subscriptions and the movement state
    }
    void TearDown() override { Main::CORE::Clear(); }
    // Lets a test prepare settings before the character is made.
    virtual void BeforePlayer() {}

    void StartLevel() { levels->StartGame(); }

    GameObject& Tagged(const std::string& name, const std::string& tag) {
        GameObject& o = rt.ActiveScene().CreateObject(name);
        o.SetTag(tag);
        return o;
    }
    GameObject& Pad(float multiplier) {
        GameObject& o = rt.ActiveScene().CreateObject("Pad");
        o.AddComponent<SpeedModifier>().Data.Multiplier = multiplier;
        return o;
    }

    Runtime rt;
    Main::GameData* data = nullptr;
    Main::LevelManager* levels = nullptr;
    Transform* row = nullptr;
    std::vector<Transform*> platforms;
    GameObject* character = nullptr;
    PlayerMovementController* move = nullptr;
    PlayerController* player = nullptr;
};

}  // namespace PlayerTests
