/*
 * Buys upgrades by tapping buttons in the loaded game scene, then compares the money left, the
 * stored value and level, and what the button shows. Some tests put a button with their own small
 * price table into the scene, so its sums are easy to follow; the remote-list tests use the
 * scene's FireRate button and its built-in table. Stored progress and remote lists are set before
 * the button's first frame, because it reads them then. The last test calls the list parser
 * directly, without a scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/UIManager.h"
#include "game/meta/UpgradeData.h"
#include "tests/meta/UpgradeScene.h"

using namespace Tessarin;
using Tessarin::Testing::UpgradeScene;
using Tessarin::Tools::UpgradeSystem::UpgradeButton;
using Tessarin::Tools::UpgradeSystem::UpgradeData;
using Tessarin::Tools::UpgradeSystem::UpgradeLevel;
namespace S = Tessarin::Main::Services;

namespace {

class UpgradeTableTest : public UpgradeScene {
protected:
    // A button of the shipped template above the panel, showing an upgrade made here:
    // prices and values as given, `phases` purchases a level with one icon each.
    UpgradeButton& AddButton(std::vector<UpgradeLevel> table, int phases = 0) {
        // No test here sets a remote list under these two keys, so the button works from the table
        // passed in.
        auto upgrade = std::make_shared<UpgradeData>();
        upgrade->UpgradeName = "TEST";
        upgrade->pricesRemoteKey = "TestPrices";
        upgrade->valuesRemoteKey = "TestValues";
        upgrade->defaultUpgradeData = std::move(table);
        engine::GameObject* go = engine::Assets::Instantiate("Templates/Meta/UpgradeButton");
        if (!go) throw std::runtime_error(engine::Assets::LastError());
        go->GetTransform().SetParent(&Main::CORE::UI->upgradeButtonParent->GetTransform(), false);
        go->GetComponent<engine::RectTransform>()->SetAnchoredPosition({0, 320});
        auto& b = *go->GetComponent<UpgradeButton>();
        // The table, the phase count and the icons must all be in place before the Step below, the
        // first frame in which the button runs.
        b.UpgradeData = upgrade;
        b.BackgroundIcon = "Pictures/Upgrades/IncomeBackground.png";
        b.phaseCount = phases;
        for (int i = 0; i < phases; ++i) {
            auto& icon = scene().CreateObject("Phase" + std::to_string(i), &go->GetTransform());
            icon.AddComponent<engine::RectTransform>();
            // The icons are children of the button, and Tap aims at the button's middle; an icon
            // that took raycasts could catch the tap instead.
            icon.AddComponent<engine::Image>().raycastTarget = false;
            // Icons start switched off, so the ones counted later by PhaseIconsShown were lit by
            // the button itself.
            icon.SetActive(false);
            b.phases.emplace_back(&icon);
        }
        rt->Step(Frame);  // its first frame: it reads the store and shows itself
        return b;
    }
    static int PhaseIconsShown(const UpgradeButton& b) {
        int n = 0;
        for (const auto& icon : b.phases) n += icon->ActiveSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(UpgradeTableTest, ThreeStepsCharge10Then20Then40AndEndMaxedWith30Left) {
    Load(100);
    UpgradeButton& b = AddButton({{10, 1.5f}, {20, 2}, {40, 3}});
    Tap(b);
    EXPECT_EQ(data().Money(), 90);
    EXPECT_EQ(S::GetFloat("TEST", 0), 1.5f) << "the first entry of the value list";
    // The label runs one ahead of the stored level: one purchase stores level 1 and shows "LVL 2".
    EXPECT_EQ(b.LevelText->GetText(), "LVL 2");
    Tap(b);
    EXPECT_EQ(data().Money(), 70);
    EXPECT_TRUE(b.button->IsInteractable());
    Tap(b);
    EXPECT_EQ(data().Money(), 30);
    EXPECT_EQ(S::GetFloat("TEST", 0), 3.0f);
    // The level equals the table's size, 3, so no step is left to price and the button shows its
    // max area.
    EXPECT_EQ(S::GetInt("TEST_Level", 0), 3);
    EXPECT_TRUE(b.maxArea->ActiveSelf());
    EXPECT_FALSE(b.priceArea->ActiveSelf());
    EXPECT_FALSE(b.button->IsInteractable());
}

// Six entries at three phases a level make two levels: 5, 6 and 7 pay for the first, 8, 9 and 10
// for the second. The money runs 100, 95, 89, 82, then 74.
TEST_F(UpgradeTableTest, PhasesLightTheirIconsAndTheLastOneBuysTheLevel) {
    Load(100);
    UpgradeButton& b = AddButton({{5, 0.1f}, {6, 0.2f}, {7, 0.3f}, {8, 0.4f}, {9, 0.5f}, {10, 0.6f}}, 3);
    Tap(b);
    Tap(b);
    EXPECT_EQ(data().Money(), 89) << "5 and 6";
    EXPECT_EQ(PhaseIconsShown(b), 2);
    EXPECT_EQ(b.Level(), 0);
    EXPECT_EQ(S::GetInt("TESTPhaseCount", 0), 2);
    // The fallback of -1 tells a missing value from a stored one; below, the same fallback shows
    // that the phase count was really written back as 0.
    EXPECT_EQ(S::GetFloat("TEST", -1), -1) << "no value before the level is complete";
    Tap(b);
    EXPECT_EQ(data().Money(), 82);
    EXPECT_EQ(b.Level(), 1);
    EXPECT_EQ(S::GetFloat("TEST", 0), 0.3f) << "the value at the level's last phase";
    EXPECT_EQ(S::GetInt("TESTPhaseCount", -1), 0);
    EXPECT_EQ(PhaseIconsShown(b), 3) << "all three lit for a moment";
    EXPECT_FALSE(b.button->IsInteractable());
    Tap(b);
    EXPECT_EQ(data().Money(), 82) << "locked while the icons are lit";
    // The lock ends with game time, not with a tap, so the test has to let frames pass before the
    // next purchase can count.
    Run(0.5f);
    EXPECT_EQ(PhaseIconsShown(b), 0);
    EXPECT_TRUE(b.button->IsInteractable());
    Tap(b);
    EXPECT_EQ(data().Money(), 74) << "the next level's first phase costs 8";
    EXPECT_EQ(PhaseIconsShown(b), 1);
}

// Level 1 with two phases bought points at index 5, the last of the six entries, so a single tap
// pays 10 and finishes the table.
TEST_F(UpgradeTableTest, PhasesBoughtEarlierAreShownAgain) {
    S::SetInt("TEST_Level", 1);
    S::SetInt("TESTPhaseCount", 2);
    Load(100);
    UpgradeButton& b = AddButton({{5, 0.1f}, {6, 0.2f}, {7, 0.3f}, {8, 0.4f}, {9, 0.5f}, {10, 0.6f}}, 3);
    EXPECT_EQ(PhaseIconsShown(b), 2);
    EXPECT_EQ(b.moneyText->GetText(), "10") << "step 3 × 1 + 2";
    Tap(b);
    EXPECT_TRUE(b.maxArea->ActiveSelf());
    EXPECT_EQ(S::GetFloat("TEST", 0), 0.6f);
}

TEST_F(UpgradeTableTest, AGoodRemoteListReplacesTheBuiltInTable) {
    GameTest::SetRemote("FireRatePrices", "5*6*7*8*9*10*11*12");
    GameTest::SetRemote("FireRateValues", "0.5*0.45*0.4*0.38*0.36*0.34*0.32*0.3");
    // The capture starts before Load so that it also holds what is logged while the scene starts
    // up.
    engine::LogCapture log;
    // The money is exactly the first remote price; the tap can only leave 0 if the button charges
    // 5.
    Load(5);
    UpgradeButton& fire = Button("FireRate");
    EXPECT_EQ(fire.moneyText->GetText(), "5");
    Tap(fire);
    EXPECT_EQ(data().Money(), 0);
    EXPECT_EQ(S::GetFloat("FIRE RATE", 0), 0.5f);
    // The streamed text is evaluated only when the check fails, and then the log has at least one
    // entry for back() to return.
    EXPECT_FALSE(log.Contains("FireRate")) << log.Entries().back().message;
}

TEST_F(UpgradeTableTest, AMalformedRemoteListGivesWayToTheWholeBuiltInTable) {
    struct Case {
        const char* key;
        const char* text;
        // A fragment that must appear in the log, not the full message.
        const char* problem;
    };
    // The negative entries are well-formed numbers, which ParseValueList accepts, so they are
    // refused for their sign and not their spelling. 99999999999 is beyond 2147483647, the largest
    // 32-bit integer, and 1e40 is beyond the largest float.
    const Case cases[] = {
        {"FireRatePrices", "5*x*7*8*9*10*11*12", "\"x\" is not a 32-bit decimal integer"},
        {"FireRatePrices", "5*6*7", "3 entries, and the upgrade has 8 steps"},
        {"FireRatePrices", "5**7*8*9*10*11*12", "\"\" is not"},
        {"FireRatePrices", "", "\"\" is not"},
        {"FireRatePrices", "5*-6*7*8*9*10*11*12", "negative price"},
        {"FireRatePrices", "5*6*7*8*9*10*11*99999999999", "\"99999999999\" is not a 32-bit"},
        {"FireRateValues", "0.5*0.4*abc*0.3*0.3*0.3*0.3*0.3", "\"abc\" is not a finite decimal number"},
        {"FireRateValues", "0.5*0.4*1e40*0.3*0.3*0.3*0.3*0.3", "\"1e40\""},
        {"FireRateValues", "0.5*nan*0.3*0.3*0.3*0.3*0.3*0.3", "\"nan\""},
        {"FireRateValues", "-5*0.45*0.4*0.38*0.36*0.34*0.32*0.3", "entry 0 is -5, a negative upgrade value"},
        {"FireRateValues", "0.5*0.45*0.4*0.38*0.36*0.34*0.32*-0.01", "entry 7 is -0.01, a negative upgrade value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        // All cases share one test body, so each resets the fixture by hand. TearDown comes first
        // because the framework has already run SetUp, and it will run the final TearDown too.
        TearDown();
        SetUp();
        // The other list is good: it stays remote, and this one is not mixed with it.
        GameTest::SetRemote("FireRatePrices", "5*6*7*8*9*10*11*12");
        GameTest::SetRemote("FireRateValues", "0.5*0.45*0.4*0.38*0.36*0.34*0.32*0.3");
        // This must follow the two good lists, as it overwrites the one under the same key.
        GameTest::SetRemote(c.key, c.text);
        engine::LogCapture log;
        Load(1000);
        bool prices = std::string(c.key) == "FireRatePrices";
        UpgradeButton& fire = Button("FireRate");
        EXPECT_EQ(fire.moneyText->GetText(), prices ? "1000" : "5");
        Tap(fire);
        // With bad prices the built-in 1000 is charged and the remote value 0.5 stored; with bad
        // values the remote 5 is charged, leaving 995, and the built-in 0.82 stored.
        EXPECT_EQ(data().Money(), prices ? 0 : 995);
        EXPECT_EQ(S::GetFloat("FIRE RATE", 0), prices ? 0.5f : 0.82f);
        ASSERT_TRUE(log.Contains(std::string("remote config \"") + c.key + "\"", engine::LogLevel::Warning));
        EXPECT_TRUE(log.Contains(c.problem));
        EXPECT_TRUE(log.Contains("come from the built-in table"));
    }
}

TEST(UpgradeValueList, ReadsEveryPieceOrNone) {
    using Tools::UpgradeSystem::ParseValueList;
    EXPECT_EQ(ParseValueList("1.2*1.5*2"), (std::vector<float>{1.2f, 1.5f, 2}));
    EXPECT_EQ(ParseValueList("-0.5"), (std::vector<float>{-0.5f}));
    // "", "1*" and "*1" each contain an empty piece, and 1e39 overflows a float. Spaces, a plus
    // sign, hex and "inf" are refused too, although common C parsing functions accept them.
    for (const char* bad : {"", "1*", "*1", "1.5.2", " 1", "1 ", "inf", "1e39", "0x10", "+1"})
        EXPECT_THROW(ParseValueList(bad), std::invalid_argument) << '"' << bad << '"';
}

}  // namespace
