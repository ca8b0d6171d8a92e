#pragma once
// The card scene (physics, the shipped templates and tables) with the shipped gates.
#include <stdexcept>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "game/gates/MultiplierGate.h"
#include "tests/cards/CardScene.h"

namespace Tessarin::Testing {

class GateScene : public CardScene {
protected:
    void SetUp() override {
        CardScene::SetUp();
        // As the game scene gives them: a gate's 10 takes half a second off the fire rate, and adds 10 to the range.
        data->GateFireRateDivideValue = 20;
        data->GateFireRangeDivideValue = 1;
    }

    // A shipped gate ("Templates/Gates/FireRate"...) standing at (x, 0, z) with parameter text, after its first frame.
    MultiplierGate& PlaceGate(const std::string& name, float x, float z, const std::string& params = "") {
        engine::GameObject* go = engine::Assets::Instantiate("Templates/Gates/" + name);
        if (!go) throw std::runtime_error(engine::Assets::LastError());
        go->GetTransform().SetPosition({x, 0, z});
        auto& gate = *go->GetComponent<MultiplierGate>();
        gate.LoadParameters(params);
        rt.Step(Frame);
        return gate;
    }
    // A bomb of this damage flying from 2 units in front into the middle of the gate's panel, and the steps that
    // meet it.
    void ThrowInto(const MultiplierGate& gate, float damage, bool launched = true) {
        engine::Vector3 panel = gate.gateImage->GetTransform().Position();
        auto& bomb = FlyingBomb(panel - engine::Vector3(0, 0, 2), damage);
        bomb.IsLaunched = launched;
        engine::Tweens::Move(bomb.GetTransform(), panel, 0.1f);
        Run(0.1f);
    }
    static int LoosePlanks(const MultiplierGate& gate) {
        int n = 0;
        for (const auto& plank : gate.woodens)
            if (!plank->GetComponent<engine::Rigidbody>()->IsKinematic()) ++n;
        return n;
    }
    static int PlanksShown(const MultiplierGate& gate) {
        int n = 0;
        for (const auto& plank : gate.woodens)
            if (plank->ActiveInHierarchy()) ++n;
        return n;
    }
};

}  // namespace Tessarin::Testing
