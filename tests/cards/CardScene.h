#pragma once
// A headless game scene with physics, the card tables and the shipped card,
// bomb and transition-zone templates, for the card tests.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/camera/CameraBrain.h"
#include "engine/content/AssetDatabase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/Game.h"
#include "game/bombs/BombController.h"
#include "game/cards/CardController.h"
#include "game/core/RunTally.h"
#include "game/cards/PickableCard.h"
#include "game/cards/TransitionPhaseController.h"
#include "tests/cards/CardTables.h"
#include "tests/targets/GameplayFixture.h"

namespace Tessarin::Testing {

class CardScene : public GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        rt.AddSubsystem<engine::PhysicsWorld>();
        // The real camera goes where the live camera placement is: the gameplay's, or the transition zone's.
        rt.AddSubsystem<engine::CameraBrain>();
        engine::RegisterEngineComponents();
        RegisterGameTypes();
        engine::Assets::UnloadAll();
        GiveCardTables(*data);
        Main::RunTally::Reset();
        PlayerController::OnTransitionStarted.RemoveAllListeners();
        PlayerController::OnTransitionEnded.RemoveAllListeners();
        PlayerController::TransitionWrapUp.RemoveAllListeners();
    }
    void TearDown() override { engine::Assets::UnloadAll(); }

    // A shipped card template ("Templates/Cards/POWER"...) placed at (x, 1.3, z) with parameter text.
    PickableCard& PlaceCard(const std::string& kind, float z, const std::string& params = "", float x = 0) {
        engine::GameObject* go = engine::Assets::Instantiate("Templates/Cards/" + kind);
        if (!go) throw std::runtime_error(engine::Assets::LastError());
        go->GetTransform().SetPosition({x, 1.3f, z});
        auto& card = *go->GetComponent<PickableCard>();
        card.LoadParameters(params);
        return card;
    }
    TransitionPhaseController& PlaceZone(float z) {
        engine::GameObject* go = engine::Assets::Instantiate("Templates/Cards/TransitionZone");
        if (!go) throw std::runtime_error(engine::Assets::LastError());
        go->GetTransform().SetPosition({0, 0, z});
        return *go->GetComponent<TransitionPhaseController>();
    }
    // A shipped bomb in flight at `at`, its collider on: the next physics step meets what is there.
    BombController& FlyingBomb(engine::Vector3 at, float damage) {
        engine::GameObject* go = engine::Assets::Instantiate("Templates/Bombs/Bomb");
        if (!go) throw std::runtime_error(engine::Assets::LastError());
        go->GetTransform().SetPosition(at);
        auto& bomb = *go->GetComponent<BombController>();
        bomb.Damage = damage;
        bomb.IsLaunched = true;
        PickableCard::SetCollidersEnabled(*go, true);
        return bomb;
    }
    // One bomb thrown into the card, and time for its star tween to end.
    void HitCard(PickableCard& card, float damage) {
        FlyingBomb(card.GetTransform().Position(), damage);
        Run(0.2f);
    }
    // The shipped runner rig (character, bomb stack, platforms with their card slots), after its first frame.
    engine::GameObject& PlaceRig() {
        engine::GameObject* go = engine::Assets::Instantiate("Templates/Rig/Rig");
        if (!go) throw std::runtime_error(engine::Assets::LastError());
        rt.Step(Frame);
        return *go;
    }
    // The rig's card slots, platform 0 first.
    std::vector<CardController*> Slots() { return scene().FindObjectsOfType<CardController>(); }

    // Degrees between two rotations.
    static float Degrees(const engine::Quaternion& a, const engine::Quaternion& b) {
        float d = std::min(1.0f, std::abs(glm::dot(a, b)));
        return glm::degrees(2 * std::acos(d));
    }
    static bool CollidersOn(const engine::GameObject& go) {
        for (auto* c : go.GetComponents<engine::Collider>())
            if (c->Enabled()) return true;
        return false;
    }
};

}  // namespace Tessarin::Testing
