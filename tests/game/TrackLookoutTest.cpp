#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "game/autoplay/AutoPlay.h"
#include "game/autoplay/GateChoice.h"
#include "game/autoplay/TrackLookout.h"
#include "game/core/Services.h"
#include "tests/game/LevelCopyTest.h"

using namespace engine;
using namespace Tessarin;

namespace {

// What the built-in player looks out for, kept by the gates and obstacles
// themselves, is what a walk over the whole scene finds, in the same order: on
// a shipped level as it is built, and again well into a run, after crates,
// gates and obstacles have sunk and bombs have come and gone.
class TrackLookoutTest : public GameTest::LevelCopyTest {
protected:
    static std::vector<const GameObject*> ObstaclesByWalk(Scene& scene) {
        std::vector<const GameObject*> out;
        for (Transform* root : scene.Roots())
            root->GetGameObject().Walk(
                [&](const GameObject& go) {
                    if (go.CompareTag("Obstacle")) out.push_back(&go);
                    return true;
                },
                false);
        return out;
    }
    static std::vector<const GameObject*> ObstaclesByLookout(const Scene& scene) {
        std::vector<const GameObject*> out;
        TrackLookout::ForEachObstacle(scene, [&](const GameObject& go) { out.push_back(&go); });
        return out;
    }
    static std::vector<float> Numbers(const std::vector<GateOffer>& gates) {
        std::vector<float> out;
        for (const GateOffer& g : gates) out.insert(out.end(), {g.x, g.z, g.row, g.number, g.locked ? 1.0f : 0.0f});
        return out;
    }
    void ExpectTheSame(const char* when) {
        Scene& scene = rt->ActiveScene();
        EXPECT_EQ(ObstaclesByLookout(scene), ObstaclesByWalk(scene)) << when;
        EXPECT_EQ(Numbers(TrackLookout::Gates(scene)), Numbers(GatesInScene(scene))) << when;
    }
};

TEST_F(TrackLookoutTest, SeesWhatAWalkOverTheSceneSeesOnShippedLevels) {
    for (int level : {0, 2, 9}) {
        Tessarin::Main::Services::SetInt("LastLevel", level);
        StartGame();
        for (int i = 0; i < 5; ++i) rt->Step(1.0f / 60);
        ASSERT_FALSE(ObstaclesByWalk(rt->ActiveScene()).empty()) << "level " << level;
        ASSERT_FALSE(GatesInScene(rt->ActiveScene()).empty()) << "level " << level;
        ExpectTheSame("as the level is built");
        PlayLevelToItsEnd(*rt, 40);
        ExpectTheSame("forty seconds into the run");
        rt.reset();
        Tessarin::Main::CORE::Clear();
        engine::Assets::UnloadAll();
    }
}

}  // namespace
