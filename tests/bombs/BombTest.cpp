/*
 * Makes single bombs from a template and checks how upgrades change them and when they hit, dive
 * or explode. Tests set IsLaunched themselves and either step a frame, for checks on height, angle
 * and nearby containers, or call HandleTrigger directly in place of a collision. A bomb that
 * explodes is destroyed, so tests that look for this keep a Ref to its object and ask it after a
 * step.
 */
#include <gtest/gtest.h>

#include "game/bombs/BombController.h"
#include "game/targets/ContainerController.h"
#include "tests/targets/GameplayFixture.h"

using namespace engine;
using namespace Tessarin;

namespace {

class BombTest : public Testing::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        evolved = &templates.CreateObject("Evolved");
        auto& t = templates.CreateObject("BombTemplate");
        auto& model = templates.CreateObject("Model", &t.GetTransform());
        auto& b = t.AddComponent<BombController>();
        b.rocket = model;
        b.evolvedBombs = {evolved};
        bombTemplate = &t;
    }
    // Each call gives a fresh copy of the template, so upgrades applied to one bomb do not reach
    // the next.
    BombController& MakeBomb(float damage, Vector3 at = {0, 2, 0}) {
        auto& go = scene().Instantiate(*bombTemplate);
        go.GetTransform().SetPosition(at);
        auto& b = *go.GetComponent<BombController>();
        b.Damage = damage;
        return b;
    }
    // The tag doubles as the name. The zone has no other component, so a test that needs a working
    // container adds the controller itself.
    GameObject& Zone(const char* tag, Vector3 at = {0, 0, 0}) {
        auto& go = scene().CreateObject(tag);
        go.SetTag(tag);
        go.GetTransform().SetPosition(at);
        return go;
    }
    GameObject* evolved = nullptr;
    GameObject* bombTemplate = nullptr;
};

TEST_F(BombTest, DoubleAndPowerInEitherOrder) {
    struct Case {
        CardUpgradeType first, second;
        float damage;
    };
    // The order matters because one upgrade multiplies and the other adds: 10 * 2 + 5 is 25, while
    // (10 + 5) * 2 is 30.
    for (const Case& k : {Case{CardUpgradeType::DOUBLE, CardUpgradeType::POWER, 25},
                          Case{CardUpgradeType::POWER, CardUpgradeType::DOUBLE, 30}}) {
        auto& b = MakeBomb(10);
        b.ApplyStats(k.first, 0, 5);
        b.ApplyStats(k.second, 0, 5);
        EXPECT_FLOAT_EQ(b.Damage, k.damage);
        EXPECT_TRUE(b.isDouble);
        EXPECT_EQ(b.rocket->Name(), "Evolved(Clone)") << "power swaps in the evolved model";
    }
}

TEST_F(BombTest, TierThreeUsesTheTierTwoValue) {
    // The entries all differ, so the gain tells which one was used: tier 3 gives 4, the entry at
    // index 2, and not the 8 at index 3.
    Links::CardStatTables()[1] = {1, 2, 4, 8, 16};
    struct Case {
        int tier;
        float gain;
    };
    for (const Case& k : {Case{0, 1}, Case{2, 4}, Case{3, 4}, Case{4, 16}}) {
        auto& b = MakeBomb(10);
        b.Distance = 8;
        b.ApplyStats(CardUpgradeType::DISTANCE, k.tier, 0);
        EXPECT_FLOAT_EQ(b.Distance, 8 + k.gain) << "tier " << k.tier;
    }
}

TEST_F(BombTest, EvolvedBombKeepsItsModelOnPower) {
    auto& b = MakeBomb(10);
    b.IsEvolved = true;
    GameObject* before = b.rocket.Get();
    // The damage bonus still applies, 10 + 5; only the model swap is skipped.
    b.ApplyStats(CardUpgradeType::POWER, 0, 5);
    EXPECT_FLOAT_EQ(b.Damage, 15);
    EXPECT_EQ(b.rocket.Get(), before);
}

TEST_F(BombTest, WaitingBombIgnoresTargetsButExplodesInTheTransitionZone) {
    auto& b = MakeBomb(10);
    // Holds the object rather than the component reference, which must not be used once the bomb
    // is destroyed.
    Ref<GameObject> bomb(b.GetGameObject());
    auto& capsuleLike = Zone("Container");
    b.HandleTrigger(capsuleLike);  // not launched: no hit, no error about the missing container
    rt.Step(Frame);
    ASSERT_TRUE(bomb.IsAlive());
    // Unlike a container, this zone sets off a bomb that was not launched.
    b.HandleTrigger(Zone("TransitionPhase"));
    rt.Step(Frame);
    EXPECT_FALSE(bomb.IsAlive());
}

TEST_F(BombTest, DivesAtTheFirstNearContainerOnly) {
    for (float z : {10.0f, 20.0f}) {
        auto& c = scene().CreateObject("Container");
        c.GetTransform().SetPosition({0, 0, z});
        holder->containers.emplace_back(c.GetTransform());
    }
    // One unit short of the first container along z, close enough to start the dive on the next
    // step.
    auto& b = MakeBomb(10, {0, 1.5f, 9});
    b.IsLaunched = true;
    bool flightEnded = false;
    // Plays the part of the throw, with a flag that would be set if this flight ran to its end.
    engine::Tweens::Jump(b.GetTransform(), {0, 1.5f, 30}, 3, 1, 1).OnComplete([&] { flightEnded = true; });
    rt.Step(Frame);
    // canCheck goes false with the first dive, which is what keeps the bomb from diving again.
    EXPECT_FALSE(b.canCheck);
    EXPECT_TRUE(engine::Tweens::IsTweening(b.GetTransform())) << "diving";
    Run(0.1f);
    EXPECT_LT(b.GetTransform().Position().y, 1.5f) << "down toward the ground";

    // Now one unit short of the second container. The rotation is reset and running tweens are
    // killed, so a tween found after the next step could only be a new dive.
    b.GetTransform().SetPosition({0, 3, 19});
    b.GetTransform().SetRotation(IdentityRotation());
    engine::Tweens::Kill(b.GetTransform());
    rt.Step(Frame);
    EXPECT_FALSE(engine::Tweens::IsTweening(b.GetTransform())) << "no second dive";
    Run(1.2f);
    EXPECT_FALSE(flightEnded) << "the dive cancelled the flight and its ending";
}

TEST_F(BombTest, GuidedBombNeverDives) {
    auto& c = scene().CreateObject("Container");
    c.GetTransform().SetPosition({0, 0, 1});
    holder->containers.emplace_back(c.GetTransform());
    // At the same z as the container, so nearness alone would call for a dive; being guided
    // prevents it.
    auto& b = MakeBomb(10, {0, 1, 1});
    b.IsLaunched = true;
    b.isGuided = true;
    rt.Step(Frame);
    EXPECT_TRUE(b.canCheck);
}

TEST_F(BombTest, LaunchedBombHitsTheContainerItTouches) {
    auto& go = Zone("Container", {0, 0, 5});
    auto& c = go.AddComponent<ContainerController>();
    c.tagPrefab = &templates.CreateObject("Tag");
    c.tagText = &go.AddComponent<TextMesh>();
    // Lets the container start up before it is hit, so that its hit points are set.
    rt.Step(Frame);
    auto& b = MakeBomb(4, {0, 1, 5});
    Ref<GameObject> bomb(b.GetGameObject());
    b.IsLaunched = true;
    b.HandleTrigger(go);
    // The container starts with 10 hit points and the bomb takes 4. The damage is done inside the
    // trigger call, while the bomb's removal is checked after a step.
    EXPECT_FLOAT_EQ(c.currentHp, 6);
    rt.Step(Frame);
    EXPECT_FALSE(bomb.IsAlive());
}

TEST_F(BombTest, GroundedBombExplodesAndStops) {
    auto& b = MakeBomb(4, {0, 1, 5});
    b.IsLaunched = true;
    // Upside down and low counts as having landed.
    b.GetTransform().SetEulerAngles({180, 0, 0});
    rt.Step(Frame);
    EXPECT_FALSE(b.IsLaunched);
}

TEST_F(BombTest, LowBombIsDownOnceTurnedPastAbout144DegreesWithEitherSign) {
    struct Case {
        float degrees;
        bool down;
    };
    // For a turn about x, the quaternion's x part is the sine of half the angle: about 0.948 at
    // 143 degrees, 0.952 at 144.5, 0.951 at 216 and 0.947 at 217.5. The limit therefore lies
    // between 0.948 and 0.951, on both sides of 180 degrees.
    for (const Case& k : {Case{143, false}, Case{144.5f, true}, Case{216, true}, Case{217.5f, false}})
        for (float sign : {1.0f, -1.0f}) {
            auto& b = MakeBomb(4, {0, 1, 5});
            b.IsLaunched = true;
            // A quaternion and its negative describe the same rotation, so the result must not
            // depend on the sign of the x part.
            b.GetTransform().SetRotation(sign * EulerToQuaternion({k.degrees, 0, 0}));
            rt.Step(Frame);
            EXPECT_EQ(b.IsLaunched, !k.down) << k.degrees << " degrees, sign " << sign;
            // Removes bombs that are still in flight, so they are not stepped along with the next
            // case.
            scene().Destroy(b.GetGameObject());
        }
}

}  // namespace
