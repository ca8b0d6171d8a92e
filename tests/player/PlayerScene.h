#pragma once
// A headless game scene with the core managers and a running character on a
// row of three platforms, for the player tests.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/UIManager.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/SpeedModifier.h"
#include "tests/game/CoreManagers.h"
#include "tests/game/GameTestServices.h"

namespace PlayerTests {

using namespace engine;
using namespace Tessarin;
using namespace Tessarin::Tools::Player;

// The pad look: "_Negative_Color" is shown by pads that speed up, "_Positive_Color" by those that slow down.
inline AssetPtr<Material> PadMaterial() {
    auto m = std::make_shared<Material>();
    m->SetColor("_Negative_Color", Color{0, 1, 0, 1});
    m->SetColor("_Positive_Color", Color{1, 0, 0, 1});
    return m;
}

class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        InstallSubsystems(rt);
        Scene& s = rt.ActiveScene();
        GameTest::ResetServices();
        auto managers = GameTest::BuildCoreManagers(s);
        data = managers.data;
        levels = managers.levels;

        row = &s.CreateObject("Platforms").GetTransform();
        for (int i = 0; i < 3; ++i) {
            Transform& p = s.CreateObject("Platform" + std::to_string(i), row).GetTransform();
            p.SetLocalPosition({0, 0, -1.5f - 1.2f * static_cast<float>(i)});
            platforms.push_back(&p);
        }
        character = &s.CreateObject("Player");
        character->SetTag("Player");
        character->AddComponent<BoxCollider>().isTrigger = true;
        character->AddComponent<Rigidbody>().isKinematic = true;
        character->AddComponent<TouchInput>();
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

    // Something on the track, well away from the character until touched.
    GameObject& Thing(const std::string& name, const std::string& tag, float x) {
        GameObject& o = rt.ActiveScene().CreateObject(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition({x, 0, 20});
        o.AddComponent<BoxCollider>().isTrigger = true;
        return o;
    }
    GameObject& Coin(float x) {
        GameObject& o = Thing("Coin", "Money", x);
        rt.ActiveScene().CreateObject("Sparkle", &o.GetTransform()).AddComponent<ParticleSystem>();
        return o;
    }
    GameObject& Pad(float multiplier, float x) {
        GameObject& o = Thing("Pad", "Untagged", x);
        auto& pad = o.AddComponent<SpeedModifier>();
        pad.Data.Multiplier = multiplier;
        auto& renderer = o.AddComponent<MeshRenderer>();
        renderer.SetSharedMaterial(PadMaterial());
        pad.ModifierRenderer = &renderer;
        return o;
    }
    // One physics step with the character standing on `thing`.
    void StepInto(const GameObject& thing) {
        character->GetTransform().SetPosition(thing.GetTransform().Position());
        rt.Step(0.02f);
    }
    void StepAway() {
        character->GetTransform().SetPosition({0, 0, -50});
        rt.Step(0.02f);
    }
    // One frame with these fingers on the screen.
    void FrameWithFingers(std::vector<TouchPoint> touches, float dt = 1.0f / 60.0f) {
        InputFrame f;
        f.touches = std::move(touches);
        rt.Get<Input>()->Submit(f);
        rt.Step(dt);
    }
    float CharacterX() const { return character->GetTransform().LocalPosition().x; }
    void Wait(float seconds) {
        for (float t = 0; t < seconds; t += 0.02f) rt.Step(0.02f);
    }

    TempDataFolder dataFolder;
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
