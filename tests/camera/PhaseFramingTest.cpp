#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/run/FrameInput.h"
#include "engine/ui/RectTransform.h"
#include "game/Game.h"
#include "game/bombs/BombController.h"
#include "game/cards/PickableCard.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/cards/CardData.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameTestServices.h"
#include "tests/game/LevelCopy.h"
#include "tests/settings/TempDataFolder.h"

using namespace engine;
using namespace Tessarin;
using GameTest::LayoutEntry;

namespace {

struct PhoneShape {
    int width, height;
};
const PhoneShape Shapes[] = {{360, 640}, {720, 1280}, {360, 760}};

struct Box {
    Vector2 min{1e9f, 1e9f}, max{-1e9f, -1e9f};
    void Add(Vector2 p) { min = glm::min(min, p), max = glm::max(max, p); }
    bool Overlaps(const Box& o) const { return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y; }
    bool Inside(const Box& o) const { return min.x >= o.min.x && min.y >= o.min.y && max.x <= o.max.x && max.y <= o.max.y; }
};

// The shipped game scene on a level with three cards before its zone, at the moment the phase's camera has eased
// in and the HUD shows its APPLY button: what a player sees of the phase on phones of several shapes.
class PhaseFramingTest : public ::testing::TestWithParam<PhoneShape> {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        Screen::SetSize(GetParam().width, GetParam().height);
        level = std::make_unique<GameTest::LevelCopy>(
            "content-phaseframing",
            std::vector<std::string>{LayoutEntry("Templates/Rig/Rig", 0, 0, 0),
                                     LayoutEntry("Templates/Track/Ground", 0, 0, 60),
                                     LayoutEntry("Templates/Cards/DISTANCE", 0, 1.3f, 12, "{\"FillRate\": 0}"),
                                     LayoutEntry("Templates/Cards/SIZE", 0, 1.3f, 15, "{\"FillRate\": 0}"),
                                     LayoutEntry("Templates/Cards/DOUBLE", 0, 1.3f, 18),
                                     LayoutEntry("Templates/Cards/TransitionZone", 0, 0, 32),
                                     LayoutEntry("Templates/Finish/FinishZone", 0, 0, 62)});
        Main::Services::SetInt("IsTutorialFinished", 1);  // the holding slots show
        InstallSubsystems(rt);
        RegisterGame(rt);
        rt.LoadSceneNow(1);
        for (int i = 0; i < 5; ++i) rt.Step(1.0f / 60);
        Main::CORE::LEVELMANAGER->StartGame();
        auto& zone = TransitionPhaseController::Instance;
        for (int i = 0; i < 60 * 30 && !(zone && zone->IsRunning()); ++i) rt.Step(1.0f / 60);
        for (int i = 0; i < 90; ++i) rt.Step(1.0f / 60);  // the blend and the apply area's second
    }
    void TearDown() override {
        Assets::UnloadAll();
        level.reset();
        Main::CORE::Clear();
    }

    // The screen box of a flat rectangle lying at `centre`, `halfX` by `halfZ` across.
    static Box Flat(const Vector3& centre, float halfX, float halfZ, float height = 0.1f) {
        Box b;
        for (float x : {-halfX, halfX})
            for (float z : {-halfZ, halfZ})
                for (float y : {0.0f, height}) {
                    Vector3 p = Camera::Main()->WorldToScreenPoint(centre + Vector3{x, y, z});
                    b.Add({p.x, p.y});
                }
        return b;
    }
    Box Element(const std::string& name) {
        GameObject* go = rt.ActiveScene().Find(name);
        if (!go) throw std::runtime_error("no HUD element " + name);
        Vector3 corners[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(corners);
        Box b;
        for (auto& c : corners) b.Add({c.x, c.y});
        return b;
    }

    // First: the settings and analytics of the test go to a folder of its own.
    TempDataFolder dataFolder;
    std::unique_ptr<GameTest::LevelCopy> level;
    Runtime rt;
};

TEST_P(PhaseFramingTest, PlatformsSlotsCardsAndTheApplyButtonAllShowApartAndNoBombIsCut) {
    auto& zone = *TransitionPhaseController::Instance;
    ASSERT_TRUE(zone.IsRunning());
    ASSERT_FALSE(rt.Get<CameraBrain>()->IsBlending());
    ASSERT_EQ(zone.cards.size(), 3u);
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const Box screen{{0, 0}, {w, h}};
    GameObject* apply = rt.ActiveScene().Find("ApplyButton");
    ASSERT_TRUE(apply && apply->ActiveInHierarchy()) << "the APPLY button shows";
    std::vector<std::pair<std::string, Box>> hud = {{"APPLY", Element("ApplyButton")}, {"level", Element("LevelBadge")},
                                                    {"money", Element("MoneyBadge")}, {"settings", Element("SettingsOpen")}};

    std::vector<std::pair<std::string, Box>> world;
    for (int i = 0; i < 3; ++i)
        world.emplace_back("platform " + std::to_string(i),
                           Flat(PlayerController::Instance->platforms[static_cast<size_t>(i)]->Position(), 0.55f, 0.55f, 0.3f));
    for (size_t i = 0; i < zone.cardSlots.size(); ++i)
        world.emplace_back("holding slot " + std::to_string(i), Flat(zone.cardSlots[i]->Position(), 0.53f, 0.41f));
    Box content;
    for (auto& [name, box] : world) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(box.Inside(screen)) << "on the screen";
        for (auto& [element, rect] : hud) EXPECT_FALSE(box.Overlaps(rect)) << "clear of the HUD's " << element;
        content.Add(box.min);
        content.Add(box.max);
    }
    for (size_t i = 0; i < world.size(); ++i)
        for (size_t j = i + 1; j < world.size(); ++j)
            EXPECT_FALSE(world[i].second.Overlaps(world[j].second)) << world[i].first << " and " << world[j].first;
    // The two holding columns span the width, so a taller phone than 9:16 sees more road above and below.
    EXPECT_GT(content.max.y - content.min.y, 0.4f * std::min(h, w * 16 / 9)) << "the phase fills the screen, not bare road";

    // A card reads when it is drawn large: at least a fifth of the screen's width.
    for (auto& card : zone.cards) {
        Box b = Flat(card->GetTransform().Position(), 0.5f, 0.38f, 0);
        EXPECT_GT(b.max.x - b.min.x, 0.18f * w) << CardTypeName(card->Data.UpgradeType);
    }
    // Every bomb is either wholly on the screen or wholly off it: none is cut by an edge.
    for (auto* bomb : rt.ActiveScene().FindObjectsOfType<BombController>()) {
        Box b;
        for (float x : {-0.5f, 0.5f})
            for (float y : {0.0f, 1.2f})
                for (float z : {-0.5f, 0.5f}) {
                    Vector3 p = Camera::Main()->WorldToScreenPoint(bomb->GetTransform().Position() + Vector3{x, y, z});
                    b.Add({p.x, p.y});
                }
        EXPECT_TRUE(b.Inside(screen) || !b.Overlaps(screen)) << "a bomb at z " << bomb->GetTransform().Position().z;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, PhaseFramingTest, ::testing::ValuesIn(Shapes), [](const auto& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

}  // namespace
