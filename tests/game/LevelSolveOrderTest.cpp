#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/run/FrameInput.h"
#include "game/Game.h"
#include "game/autoplay/AutoPlay.h"
#include "game/core/CORE.h"
#include "game/core/GameReport.h"
#include "game/core/RunTally.h"
#include "game/player/PlayerController.h"
#include "tests/game/GameTestServices.h"

using namespace engine;
using namespace Tessarin;

namespace {

// The first shipped level played by the built-in player with the seed 7, from a
// new player's data folder, to its end; with `rebalanceEvery`, Bullet's
// trees are rebuilt every so many frames, so that the pairs new since are found
// in another order.
class LevelSolveOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Main::CORE::Clear();
        Main::RunTally::Reset();
        GameTest::ResetServices();
        Assets::UnloadAll();
    }
    void TearDown() override {
        Assets::UnloadAll();
        Main::CORE::Clear();
        GameTest::ResetServices();
    }

    struct Outcome {
        std::string report;
        Vector3 runner{0};
        std::vector<float> bodies;  // every body's position, in the order of the scene's bodies
    };

    Outcome Play(int rebalanceEvery) {
        SetUp();
        Screen::SetSize(720, 1280);
        Random::Seed(7);
        Runtime rt;
        InstallSubsystems(rt);
        RegisterGame(rt);
        rt.LoadSceneNow(1);
        int frame = 0;
        PlayLevelToItsEnd(rt, 600, [&](const FrameInput& f) {
            if (rebalanceEvery && ++frame % rebalanceEvery == 0) rt.Get<PhysicsWorld>()->RebalanceBroadphase();
            StepWithInput(rt, f);
        });
        Outcome out;
        out.report = Main::GameReport().dump();
        if (PlayerController::Instance) out.runner = PlayerController::Instance->GetTransform().Position();
        for (Rigidbody* b : rt.ActiveScene().FindObjectsOfType<Rigidbody>()) {
            Vector3 p = b->GetTransform().Position();
            out.bodies.insert(out.bodies.end(), {p.x, p.y, p.z});
        }
        return out;
    }

    TempDataFolder dataFolder;
};

TEST_F(LevelSolveOrderTest, ALevelPlaysTheSameWhateverOrderBulletFindsItsPairsIn) {
    Outcome plain = Play(0);
    Outcome rebuilt = Play(3);
    EXPECT_EQ(rebuilt.report, plain.report);
    EXPECT_EQ(rebuilt.runner, plain.runner);
    EXPECT_EQ(rebuilt.bodies, plain.bodies);
    EXPECT_GT(plain.runner.z, 20.0f) << "the runner got on its way";
}

}  // namespace
