/*
 * Drives a container through hits, payment, sinking and parameter loading, with the scene, target
 * holder and money data that the gameplay fixture supplies. A test builds its container with
 * MakeContainer, then steps one frame before the first hit, by which time the container has
 * registered with the holder, counted its parts and written its label. After that, TakeHit or the
 * player's position changes the state, and further frames let delayed effects such as shrinking
 * and destruction play out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "engine/content/Records.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "game/targets/ContainerController.h"
#include "tests/targets/GameplayFixture.h"

using namespace engine;
using namespace Tessarin;

namespace {

class ContainerTest : public Testing::GameplayFixture {
protected:
    // A container of `parts` loose parts with local z 0 … parts−1 in shuffled order.
    ContainerController& MakeContainer(float health, int parts, float z = 20) {
        // The template lives apart from the scene under test, and tests count released tags by
        // their clone name.
        tag = &templates.CreateObject("Tag");
        auto& go = scene().CreateObject("Container");
        go.SetTag("Container");
        go.GetTransform().SetPosition({0, 0, z});
        auto& c = go.AddComponent<ContainerController>();
        for (int i = 0; i < parts; ++i) {
            // With 4 parts the order of creation is 0, 3, 2, 1, so a container that took parts in
            // list order and not by local z would fail. The name carries the z, which lets a test
            // find a given part.
            int zi = (i * 7) % parts;  // 7 is coprime with the part counts used here
            auto& part = scene().CreateObject("Part" + std::to_string(zi), &go.GetTransform());
            part.SetLayer(Layers::NameToLayer("Piece"));
            part.GetTransform().SetLocalPosition({0, 0, static_cast<float>(zi)});
            c.containerParts.emplace_back(part);
        }
        auto& label = scene().CreateObject("Label", &go.GetTransform());
        c.tagText = &label.AddComponent<TextMesh>();
        c.tagPrefab = tag;
        c.Data.Health = health;
        return c;
    }
    GameObject* tag = nullptr;
};

struct HitCase {
    float damage;
    size_t partsOff;
    int tags;
    const char* label;
    bool destroyed;
    int money;
};

TEST_F(ContainerTest, HitShedsFrontPartsReleasesTagsAndPays) {
    const HitCase cases[] = {
        {2.5f, 5, 3, "7.5", false, 0},  // the five with the greatest local z
        {2.6f, 6, 3, "7.4", false, 0},  // 5.2 parts' worth rounds up to 6
        {0, 0, 0, "10", false, 0},
        {10, 20, 10, "0", true, 100},  // exactly zero hit points left destroys it
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.damage);
        // All cases share one test body, so the scene is emptied and set up again by hand. Tags or
        // a registered container left from the previous case would spoil the counts below.
        scene().DestroyAll();
        SetUp();
        auto& c = MakeContainer(10, 20);
        // A Ref can still be asked whether its object is alive after the container is destroyed,
        // which a plain reference cannot.
        Ref<GameObject> go(c.GetGameObject());
        rt.Step(Frame);
        ASSERT_EQ(c.totalPieceCount, 20);
        ASSERT_EQ(c.tagText->Text(), "10");
        ASSERT_EQ(holder->containers.size(), 1u);

        c.TakeHit(k.damage, {0, 1, 20});
        EXPECT_EQ(c.containerParts.size(), 20 - k.partsOff);
        // With 5 parts off, those at z 15 to 19 are gone and the rest lie below 15.
        for (auto& p : c.containerParts) EXPECT_LT(p->GetTransform().LocalPosition().z, 20.0f - k.partsOff);
        EXPECT_EQ(CountNamed("Tag(Clone)"), k.tags);
        EXPECT_EQ(c.tagText->Text(), k.label);
        // A destroyed container leaves both holder lists within TakeHit itself, while its object
        // is checked only after the next frame.
        EXPECT_EQ(holder->targets.empty(), k.destroyed);
        EXPECT_EQ(holder->containers.empty(), k.destroyed);
        EXPECT_EQ(data->Money(), k.money);
        rt.Step(Frame);
        EXPECT_EQ(go.IsAlive(), !k.destroyed);
    }
}

TEST_F(ContainerTest, PayCutsDropTimesIncomeTimesTenToWholeMoneyOnce) {
    struct Case {
        int drop;
        float income;
        int pay;
    };
    for (const Case& k : {Case{10, 1.25f, 125}, Case{3, 1.25f, 37}}) {  // 37.5 is cut, not rounded
        SCOPED_TRACE(k.drop);
        data->InGameMoneyDrop = k.drop;
        Main::Services::SetFloat("INCOME", k.income);
        auto& c = MakeContainer(10, 4);
        rt.Step(Frame);
        // Money carries over from the first case to the second, so the pay is measured as a
        // difference.
        int before = data->Money();
        c.TakeHit(10, {0, 1, 20});
        EXPECT_EQ(data->Money() - before, k.pay);
        EXPECT_EQ(Main::Services::GetInt("Money", 0), data->Money());
        rt.Step(Frame);
    }
}

// The product is far beyond the range of int, and converting such a float is undefined in C++, so
// the limit has to apply before the conversion.
TEST_F(ContainerTest, PayFromAHugeStoredIncomeStopsAtTheMoneyLimit) {
    Main::Services::SetFloat("INCOME", 1e30f);
    auto& c = MakeContainer(10, 4);
    rt.Step(Frame);
    c.TakeHit(10, {0, 1, 20});
    EXPECT_EQ(data->Money(), Main::GameData::MaxMoney);
}

TEST_F(ContainerTest, KnockedOffPartsLeaveTheContainerAndShrinkAway) {
    auto& c = MakeContainer(10, 4);
    rt.Step(Frame);
    // A quarter of the health takes exactly one of the four parts, the one with the greatest z,
    // Part3.
    c.TakeHit(2.5f, {0, 1, 20});
    ASSERT_EQ(c.containerParts.size(), 3u);
    Ref<GameObject> off(scene().Find("Part3"));
    ASSERT_TRUE(off);
    EXPECT_EQ(off->GetTransform().Parent(), nullptr);
    EXPECT_EQ(off->Layer(), Layers::NameToLayer("Default"));
    // Waiting and shrinking take 1.8 s together; the checks at 1.7 s and 1.9 s bracket that
    // moment.
    Run(1.7f);
    EXPECT_TRUE(off.IsAlive()) << "the part waits 0.8 s, then shrinks for 1 s";
    Run(0.2f);
    EXPECT_FALSE(off.IsAlive());
}

TEST_F(ContainerTest, UnevenHitsShedEveryPartByTheKillingBlow) {
    auto& c = MakeContainer(10, 20);
    rt.Step(Frame);
    for (int i = 0; i < 3; ++i) c.TakeHit(3, {0, 1, 20});  // 6 parts each
    EXPECT_EQ(c.containerParts.size(), 2u);
    // One hit point and two parts are left, but the blow is worth 3 points and 6 parts. The excess
    // must neither reach past the end of the part list nor raise the pay above 100.
    c.TakeHit(3, {0, 1, 20});
    EXPECT_TRUE(c.containerParts.empty());
    EXPECT_EQ(data->Money(), 100);
}

TEST_F(ContainerTest, FailedHitIsLoggedAndPassedOn) {
    auto& c = MakeContainer(10, 20);
    rt.Step(Frame);
    // Cleared after the first frame, so the container starts up normally and only the release of a
    // tag during the hit can fail.
    c.tagPrefab.Reset();
    LogCapture log;
    EXPECT_THROW(c.TakeHit(2, {0, 0, 0}), MissingReferenceError);
    EXPECT_TRUE(log.Contains("Container hit failed"));
}

TEST_F(ContainerTest, SinksUnpaidWhenThePlayerComesNear) {
    AddPlayer(0);
    auto& c = MakeContainer(10, 4, 7.5f);
    Ref<GameObject> go(c.GetGameObject());
    rt.Step(Frame);
    EXPECT_EQ(holder->targets.size(), 1u);
    // The gap closes from 7.5 to 6.5 units, and somewhere between the two the container gives up.
    // It leaves the holder's lists at once, before it starts to move.
    scene().Find("Player")->GetTransform().SetPosition({0, 0, 1});
    rt.Step(Frame);
    EXPECT_TRUE(holder->targets.empty());
    EXPECT_TRUE(holder->containers.empty());
    Run(0.45f);
    EXPECT_FLOAT_EQ(go->GetTransform().Position().y, 0) << "waits half a second";
    // About 1.02 s after the trigger, the wait and the sinking are both over and the object is
    // gone.
    Run(0.57f);
    EXPECT_FALSE(go.IsAlive());
    EXPECT_EQ(data->Money(), 0);
}

TEST_F(ContainerTest, ParametersTravelAsJson) {
    auto& c = MakeContainer(10, 1);
    // Unknown keys are ignored, and input without a Health key leaves the earlier value in place,
    // as the two loads further down show.
    c.LoadParameters("{\"Health\": 35, \"Other\": 1}");
    EXPECT_FLOAT_EQ(c.Data.Health, 35);
    c.LoadParameters("");
    c.LoadParameters("{}");
    EXPECT_FLOAT_EQ(c.Data.Health, 35);
    EXPECT_EQ(c.SaveParameters(), "{\n    \"Health\": 35.0\n}");
    EXPECT_THROW(c.LoadParameters("{\"Health\": \"x\"}"), engine::RecordError);
}

}  // namespace
