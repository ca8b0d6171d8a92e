/*
 * Plays the upgrade panel in the game's own scene: a test stores money, loads the scene, taps
 * buttons through the input module and checks the level, the stored values and what the panel
 * shows. Stored values have to be set after SetUp, which resets the services, and before Load,
 * which builds the scene that is to show them. Tests that loop over cases call TearDown and SetUp
 * themselves, since the framework runs each once per test. The last two hand the controls to
 * AutoPlayer and read the game report as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/cards/CardController.h"
#include "game/core/GameReport.h"
#include "game/core/UIManager.h"
#include "game/player/PlayerController.h"
#include "tests/meta/UpgradeScene.h"

using namespace Tessarin;
using Tessarin::Testing::UpgradeScene;
using Tessarin::Tools::UpgradeSystem::UpgradeButton;
namespace S = Tessarin::Main::Services;

namespace {

using ShopTest = UpgradeScene;

TEST_F(ShopTest, ThePriceExactlyBuysALevelAndOneLessDoesNot) {
    // `level` counts the steps bought, and the label shows one more: 0 reads "LVL 1". The price
    // shown is that of the next step, so it goes from 1000 to 1600 only when the purchase
    // succeeds.
    struct Case {
        int money;
        int level, moneyLeft;
        const char* levelShown;
        const char* priceShown;
    };
    // FIRE RATE's first step costs 1000 and its second 1600.
    for (Case c : {Case{999, 0, 999, "LVL 1", "1000"}, Case{1000, 1, 0, "LVL 2", "1600"}}) {
        SCOPED_TRACE(c.money);
        // Destroys the previous case's runtime and resets the stored money and tallies; without
        // this the second case would start from the first one's leftovers.
        TearDown();
        SetUp();
        Load(c.money);
        UpgradeButton& fire = Button("FireRate");
        EXPECT_EQ(Lit(fire), c.money >= 1000) << "greyed out while the money does not cover the price";
        Tap(fire);
        EXPECT_EQ(fire.Level(), c.level);
        EXPECT_EQ(data().Money(), c.moneyLeft);
        // The default of -1 tells a missing value from a stored 0, which is what the second case
        // expects.
        EXPECT_EQ(S::GetInt("Money", -1), c.moneyLeft) << "the money left is stored";
        EXPECT_EQ(Main::CORE::UI->moneyText->GetText(), std::to_string(c.moneyLeft));
        EXPECT_EQ(fire.LevelText->GetText(), c.levelShown);
        EXPECT_EQ(fire.moneyText->GetText(), c.priceShown);
        EXPECT_EQ(Main::RunTally::upgradesBought.Value(), c.level);
        EXPECT_EQ(data().GameState(), Main::GameStates::PreGame) << "a tap on a button does not start the level";
    }
}

TEST_F(ShopTest, BuyingOneUpgradeGreysTheOnesTheRestNoLongerCovers) {
    Load(2200);  // INCOME 1200, FIRE RATE 1000, PLATFORM 2000: all within reach
    EXPECT_TRUE(Lit(Button("Income")) && Lit(Button("FireRate")) && Lit(Button("Platform")));
    // 2200 - 1200 leaves 1000: exactly FIRE RATE's price, short of PLATFORM's 2000 and of INCOME's
    // next 1800. The buttons not tapped must refresh too.
    Tap(Button("Income"));
    EXPECT_EQ(data().Money(), 1000);
    EXPECT_FALSE(Lit(Button("Income"))) << "its next step costs 1800";
    EXPECT_TRUE(Lit(Button("FireRate"))) << "1000 still buys it";
    EXPECT_FALSE(Lit(Button("Platform")));
    EXPECT_EQ(Button("Platform").Icon->sprite, Button("Platform").GrayIcons);
    EXPECT_TRUE(Button("Platform").button->IsInteractable()) << "still clickable; the click does nothing";
    Tap(Button("Platform"));
    EXPECT_EQ(data().Money(), 1000);
    EXPECT_EQ(Button("Platform").Level(), 0);
}

TEST_F(ShopTest, TheLastStepTurnsTheButtonToItsMaxDisplay) {
    // Five of PLATFORM's six steps bought: three cards and two stars.
    S::SetInt("PLATFORM_Level", 5);
    // A second stored count beside the level. A purchase raises both, so they are set alike here
    // and both read 6 after the last step.
    S::SetInt("PlatformUpgradeNo", 5);
    // Exactly the price of the sixth and last step, so the money ends at 0.
    Load(14000);
    UpgradeButton& platform = Button("Platform");
    EXPECT_TRUE(platform.priceArea->ActiveSelf());
    EXPECT_EQ(platform.moneyText->GetText(), "14000");
    Tap(platform);
    EXPECT_EQ(data().Money(), 0);
    EXPECT_EQ(platform.Level(), 6);
    EXPECT_EQ(platform.LevelText->GetText(), "LVL 7");
    EXPECT_FALSE(platform.priceArea->ActiveSelf());
    EXPECT_TRUE(platform.maxArea->ActiveSelf());
    EXPECT_FALSE(Lit(platform));
    EXPECT_FALSE(platform.button->IsInteractable());
    EXPECT_EQ(S::GetFloat("PLATFORM", 0), 6.0f);
    EXPECT_EQ(S::GetInt("PlatformUpgradeNo", 0), 6);
    // More than any step here has cost, so that only the reached maximum can stop the purchase.
    data().SetMoney(100000);
    Tap(platform);
    EXPECT_EQ(data().Money(), 100000) << "nothing more to buy";
    EXPECT_EQ(platform.Level(), 6);
}

TEST_F(ShopTest, TheBoughtFireRateIsTheStartingFireInterval) {
    // A fresh player starts at the rig's slowest, 0.9 s; the first step is 0.82 s.
    for (auto [money, interval] : {std::pair{0, 0.9f}, std::pair{1000, 0.82f}}) {
        SCOPED_TRACE(money);
        TearDown();
        SetUp();
        Load(money);
        // With no money this tap buys nothing and the interval stays at 0.9. It must come before
        // TapToStart, because the panel goes when the level starts.
        Tap(Button("FireRate"));
        TapToStart();
        ASSERT_TRUE(Main::IsPlaying(data().GameState()));
        EXPECT_FLOAT_EQ(PlayerController::Instance->FireRate(), interval);
    }
}

TEST_F(ShopTest, BoughtIncomeRaisesTheFirstContainersPay) {
    // A container pays 10 × income × 10: 100 before the upgrade, 110 with INCOME's first step.
    for (auto [money, pay] : {std::pair{0, 100}, std::pair{1200, 110}}) {
        SCOPED_TRACE(money);
        TearDown();
        SetUp();
        Load(money);
        Tap(Button("Income"));
        // Holds in both cases, since 1200 is exactly INCOME's first price. Starting from 0, the
        // balance at the end equals the container's pay.
        ASSERT_EQ(data().Money(), 0);
        AutoPlayer player;  // nothing left to buy: it taps to start and steers to the crates
        // Gives up after 3600 frames, one minute of game time, so a run that never destroys a
        // container fails at the assertion below instead of looping forever.
        for (int i = 0; i < 60 * 60 && Main::RunTally::containersDestroyed.Value() == 0; ++i) {
            player.Feed(*rt);
            rt->Step(Frame);
        }
        // Exactly one, because a second container in the same frame would add its own pay to the
        // sums checked next.
        ASSERT_EQ(Main::RunTally::containersDestroyed.Value(), 1);
        EXPECT_EQ(Main::RunTally::moneyEarned.Value(), pay);
        EXPECT_EQ(data().Money(), pay);
    }
}

TEST_F(ShopTest, ABoughtPlatformCardWaitsOnItsSlotAtTheNextLevelStart) {
    Load(2000);
    Tap(Button("Platform"));
    EXPECT_EQ(S::GetInt("PlatformUpgradeNo", 0), 1);
    // Searches the scene anew at each call. The second Load replaces the runtime, and a card
    // pointer kept from the first would no longer be valid.
    auto front = [&] { return scene().FindObjectsOfType<CardController>().at(0)->myType; };
    EXPECT_EQ(front(), CardUpgradeType::DISTANCE) << "the card lands on the front platform at once";
    // No SetUp before this Load: the stored upgrade must survive, and only the money is
    // overwritten.
    Load(0);  // the next level's scene
    EXPECT_EQ(front(), CardUpgradeType::DISTANCE);
    EXPECT_EQ(scene().FindObjectsOfType<CardController>().at(1)->myType, CardUpgradeType::Empty);
    EXPECT_EQ(Button("Platform").Level(), 1);
    EXPECT_EQ(Button("Platform").moneyText->GetText(), "3600");
}

TEST_F(ShopTest, ThePanelWaitsForTheFirstWinAndGoesWhenTheLevelStarts) {
    // Replaces the 1 that SetUp stored, so the scene loads as before the first win. The SetUp
    // further down puts it back for the second half.
    S::SetInt("LastLevel", 0);
    Load(5000);
    engine::GameObject& panel = *Main::CORE::UI->upgradeButtonParent;
    EXPECT_FALSE(panel.ActiveInHierarchy());
    Tap(Button("FireRate"));  // where the button would be: the tap-to-play control takes it
    EXPECT_EQ(Button("FireRate").Level(), 0);
    EXPECT_EQ(data().Money(), 5000);
    EXPECT_TRUE(Main::IsPlaying(data().GameState()));

    TearDown();
    SetUp();
    Load(5000);
    EXPECT_TRUE(Main::CORE::UI->upgradeButtonParent->ActiveInHierarchy());
    TapToStart();
    EXPECT_TRUE(Main::IsPlaying(data().GameState()));
    EXPECT_FALSE(Main::CORE::UI->upgradeButtonParent->ActiveInHierarchy()) << "the run is not played behind buttons";
}

TEST_F(ShopTest, BuiltInPlayerBuysWhatItValuesMostThenStarts) {
    Load(2500);
    AutoPlayer player;
    // Up to 600 frames, ten seconds of game time, for shopping and starting. Feed comes before
    // Step so that each frame runs with the input the player chose for it.
    for (int i = 0; i < 600 && !Main::IsPlaying(data().GameState()); ++i) {
        player.Feed(*rt);
        rt->Step(Frame);
    }
    ASSERT_TRUE(Main::IsPlaying(data().GameState()));
    // Per money FIRE RATE is worth most (1000); its next step (1600) is beyond the 1500 left, INCOME's 1200 is not.
    EXPECT_EQ(Button("FireRate").Level(), 1);
    EXPECT_EQ(Button("Income").Level(), 1);
    // 2500 - 1000 - 1200 = 300, which matches the 2200 reported as spent.
    EXPECT_EQ(data().Money(), 300);
    EXPECT_FLOAT_EQ(PlayerController::Instance->FireRate(), 0.82f);
    nlohmann::json report = Main::GameReport();
    EXPECT_EQ(report["upgradesBought"], 2);
    EXPECT_EQ(report["moneySpent"], 2200);
    EXPECT_EQ(report["upgrades"]["FIRE RATE"]["level"], 1);
    EXPECT_EQ(report["upgrades"]["FIRE RATE"]["value"], 0.82) << "written as its shortest decimal";
    // Nothing was bought here, so the report holds null and not a number.
    EXPECT_EQ(report["upgrades"]["PLATFORM"]["value"], nullptr);
}

TEST_F(ShopTest, BuiltInPlayerToldNotToShopStartsOnTheRigAsItComes) {
    Load(2500);  // enough for the two steps the shopping player buys above
    // With false the player skips the shop; the same 2500 then reaches the level start untouched,
    // with each button still at level 0.
    AutoPlayer player(false);
    for (int i = 0; i < 600 && !Main::IsPlaying(data().GameState()); ++i) {
        player.Feed(*rt);
        rt->Step(Frame);
    }
    ASSERT_TRUE(Main::IsPlaying(data().GameState()));
    EXPECT_EQ(Button("FireRate").Level(), 0);
    EXPECT_EQ(Button("Income").Level(), 0);
    EXPECT_EQ(Button("Platform").Level(), 0);
    EXPECT_EQ(data().Money(), 2500) << "the money is kept, not spent";
    EXPECT_FLOAT_EQ(PlayerController::Instance->FireRate(), 0.9f) << "the rig's first launch interval";
    EXPECT_EQ(Main::GameReport()["upgradesBought"], 0);
}

}  // namespace
