/*
 * Checks the finish zone on small hand-built objects instead of shipped templates: the values and
 * spacing of the rows, how capsules lose hit points, label them and shake, and how the stored high
 * score moves its marker. Capsules are driven directly through HpReduce, while Run and rt.Step let
 * time pass for whatever needs frames. The high score is read back through Services, so the stored
 * value is tested as well as the marker.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/core/Services.h"
#include "game/targets/FinishCapsule.h"
#include "game/targets/FinishSlot.h"
#include "game/targets/FinishSlotMultiplier.h"
#include "game/targets/HighScoreHandler.h"
#include "tests/targets/GameplayFixture.h"

using namespace engine;
using namespace Tessarin;

namespace {

class FinishZoneTest : public Testing::GameplayFixture {
protected:
    // The money starts as a child of the capsule, so a null parent later shows that it was
    // dropped. The references are in place before SetDefaults is called with the hit points.
    FinishCapsule& Capsule(int hp) {
        auto& go = scene().CreateObject("Capsule");
        auto& c = go.AddComponent<FinishCapsule>();
        auto& base = scene().CreateObject("Base");
        base.GetTransform().SetLocalScale({50, 50, 50});
        auto& label = scene().CreateObject("Label");
        auto& money = scene().CreateObject("Money", &go.GetTransform());
        c.platformObject = base;
        c.hpText = &label.AddComponent<TextMesh>();
        c.money = money;
        c.SetDefaults(hp);
        return c;
    }
};

TEST_F(FinishZoneTest, RowsGrowInSteps) {
    // Three steps of 10, three of 20, three of 40 and two of 60: 35 to 55 is the first step of 20,
    // 215 to 275 the first of 60.
    std::array<int, 12> expected{5, 15, 25, 35, 55, 75, 95, 135, 175, 215, 275, 335};
    EXPECT_EQ(FinishSlotMultiplier::RowValues(), expected);
}

TEST_F(FinishZoneTest, ZoneBuildsTwelveRowsTenUnitsApart) {
    auto& rowT = templates.CreateObject("Row");
    auto& slot = rowT.AddComponent<FinishSlot>();
    auto& capT = templates.CreateObject("Capsule", &rowT.GetTransform());
    auto& cap = capT.AddComponent<FinishCapsule>();
    cap.hpText = &capT.AddComponent<TextMesh>();
    slot.slotList.emplace_back(cap);
    auto& zone = scene().CreateObject("Finish").AddComponent<FinishSlotMultiplier>();
    zone.finishSlotParentPrefab = rowT;
    // The rows are built during a step, not when the component is added, so they can be read only
    // after this.
    rt.Step(Frame);
    auto& rows = zone.GetTransform().Children();
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_FLOAT_EQ(rows[11]->LocalPosition().z, 110);
    auto* last = rows[11]->GetGameObject().GetComponent<FinishSlot>();
    EXPECT_EQ(last->slotVal, 335);
    EXPECT_FLOAT_EQ(last->slotList[0]->currentHp, 335);
    EXPECT_EQ(last->slotList[0]->hpText->Text(), "335");
    EXPECT_EQ(FinishSlotMultiplier::instance().Get(), &zone);
}

TEST_F(FinishZoneTest, CapsuleLabelRoundsHalvesToEven) {
    struct Case {
        int hp;
        std::vector<float> hits;
        const char* label;
        bool standing;
    };
    // 12.5 must show 12 and 3.5 must show 4: rounding halves up would give 13, and cutting the
    // fraction would give 3.
    const Case cases[] = {
        {5, {4.5f}, "0", false},  // 0.5 left is below 1
        {15, {2.5f}, "12", true},
        {15, {2.5f, 2.5f}, "10", true},
        {15, {11.5f}, "4", true},
    };
    for (const auto& k : cases) {
        auto& c = Capsule(k.hp);
        for (float h : k.hits) c.HpReduce(h);
        EXPECT_EQ(c.hpText->Text(), k.label) << k.hp;
        EXPECT_EQ(c.GetGameObject().ActiveSelf(), k.standing);
        EXPECT_EQ(c.money->GetTransform().Parent() == nullptr, !k.standing) << "money drops where it stood";
    }
}

TEST_F(FinishZoneTest, HitsCloserThanTheShakeRateShakeOnce) {
    auto& c = Capsule(100);
    // Lets more than the 0.15 s rate pass, so the first hit shakes and sets the timer back to 0.
    // The second comes about 0.1 s later and leaves the timer running, so the third, at about 0.2
    // s, shakes again.
    Run(0.2f);
    c.HpReduce(1);
    EXPECT_FLOAT_EQ(c.shakingTimer, 0);
    Run(0.1f);
    float waited = c.shakingTimer;
    c.HpReduce(1);
    EXPECT_FLOAT_EQ(c.shakingTimer, waited) << "second hit within 0.15 s: no shake";
    Run(0.1f);
    c.HpReduce(1);
    EXPECT_FLOAT_EQ(c.shakingTimer, 0);
}

TEST_F(FinishZoneTest, HighScoreOnlyGrows) {
    Main::Services::SetFloat("HighScore", 20);
    auto& go = scene().CreateObject("Marker");
    auto& marker = go.AddComponent<HighScoreHandler>();
    Run(0.6f);
    EXPECT_FLOAT_EQ(go.GetTransform().LocalPosition().z, 20);
    marker.CheckNewHighScore(30);
    EXPECT_FLOAT_EQ(Main::Services::GetFloat("HighScore", 0), 30);
    Run(0.6f);
    EXPECT_FLOAT_EQ(go.GetTransform().LocalPosition().z, 30);
    marker.CheckNewHighScore(10);
    EXPECT_FLOAT_EQ(Main::Services::GetFloat("HighScore", 0), 30);

    // Equal scores leave the stored 0 as it is. The fallback of -1 differs from it, so a lost key
    // would show.
    Main::Services::SetFloat("HighScore", 0);  // a first run
    marker.CheckNewHighScore(0);
    EXPECT_FLOAT_EQ(Main::Services::GetFloat("HighScore", -1), 0);
}

}  // namespace
