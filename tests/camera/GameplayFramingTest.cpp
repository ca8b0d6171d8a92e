/*
 * Plays the game scene by touch on several portrait screens and checks that the runner and its
 * platforms stay in view. The fixture loads the scene and turns finger positions into input
 * frames, one frame per step of the runtime. After the steps under test it projects the corners of
 * the mesh bounds through the main camera and keeps the first one found outside the screen. The
 * test steers to both limits of the sideways movement and expects that record to be still empty at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/run/FrameInput.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/GameData.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerMovementController.h"
#include "tests/game/GameTestServices.h"

using namespace engine;
using namespace Tessarin;

namespace {

struct PhoneShape {
    int width, height;
};
// Portrait phones from 9:16 to 9:21.
const PhoneShape Shapes[] = {{360, 640}, {360, 760}, {360, 840}};

// The shipped game scene on level 0, played with a finger through the input module.
class GameplayFramingTest : public ::testing::TestWithParam<PhoneShape> {
protected:
    // Global state left by an earlier test is cleared first, then the screen takes this phone's
    // size before the scene loads. The empty frames at the end let the scene run a little before a
    // test touches it.
    void SetUp() override {
        Main::CORE::Clear();
        GameTest::ResetServices();
        Assets::UnloadAll();
        Screen::SetSize(GetParam().width, GetParam().height);
        InstallSubsystems(rt);
        RegisterGame(rt);
        rt.LoadSceneNow(1);
        for (int i = 0; i < 5; ++i) Frame({});
    }
    // Runs before the fixture's members are destroyed, so the runtime still exists while the
    // assets are unloaded.
    void TearDown() override {
        Assets::UnloadAll();
        Main::CORE::Clear();
    }

    void Frame(InputFrame input) {
        FrameInput f;
        f.input = std::move(input);
        StepWithInput(rt, f);
    }
    // The button counts as held in every frame built here, while pressed marks just the frame in
    // which the finger lands. The pointer and the touch carry the same position.
    static InputFrame Touch(float x, float y, bool pressed = false) {
        InputFrame in;
        in.pointer = {x, y};
        in.buttons = 1;
        in.buttonsPressed = pressed ? 1 : 0;
        in.touches = {{0, {x, y}}};
        return in;
    }
    void TapToPlay() {
        float x = GetParam().width * 0.5f, y = GetParam().height * 0.3f;
        Frame(Touch(x, y, true));
        // The release frame has no touch and no held button, but keeps the pointer where the
        // finger was, so press and release fall on the same spot.
        InputFrame up;
        up.pointer = {x, y};
        up.buttonsReleased = 1;
        Frame(up);
    }

    // A thumb put down at one edge and slid to the other in 12 frames, looking at the screen every frame.
    void SwipeAcross(float side) {
        const float w = static_cast<float>(GetParam().width), y = GetParam().height * 0.3f;
        float x = side > 0 ? 10.0f : w - 10.0f;
        Frame(Touch(x, y));
        for (int i = 0; i < 12; ++i) {
            // The path keeps 10 pixels from both edges: at width 360 it runs from 10 to 350, or
            // 340 / 12, about 28 pixels a frame.
            x += side * (w - 20) / 12;
            Frame(Touch(x, y));
            Look("during a swipe");
        }
        // An empty frame lifts the thumb, so the next swipe can start again at the far edge
        // without dragging the runner back.
        Frame({});
    }

    // Needs a loaded scene, since the instance is dereferenced unchecked.
    PlayerController& Player() { return *PlayerController::Instance; }
    float Clamp() { return Player().movementController->swipeClamp; }
    float RunnerX() { return Player().GetTransform().LocalPosition().x; }

    // Every corner of every mesh of the runner and of its platforms, on the screen, with its name.
    std::vector<std::pair<std::string, Vector3>> ProjectedCorners() {
        std::vector<std::pair<std::string, Vector3>> out;
        Camera* cam = Camera::Main();
        auto add = [&](const std::string& what, const GameObject& go) {
            for (MeshRenderer* r : go.GetComponentsInChildren<MeshRenderer>()) {
                Bounds b = r->GetBounds();
                for (int c = 0; c < 8; ++c) {
                    // The three low bits of c pick the sign on x, y and z: c = 5 gives (1, -1, 1).
                    // The corners are those of the bounding box, which can reach further out than
                    // the mesh itself.
                    Vector3 e = b.extents * Vector3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
                    out.emplace_back(what, cam->WorldToScreenPoint(b.center + e));
                }
            }
        };
        add("the runner", Player().GetGameObject());
        for (auto& p : Player().platforms) add("platform " + p->GetGameObject().Name(), p->GetGameObject());
        return out;
    }
    // The first corner outside the screen, or an empty string.
    std::string OffScreen() {
        const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
        // A depth of zero or less means the corner is beside or behind the camera, where its x and
        // y say nothing about being visible. Points exactly on an edge count as inside.
        for (auto& [what, s] : ProjectedCorners())
            if (s.z <= 0 || s.x < 0 || s.x > w || s.y < 0 || s.y > h)
                return what + " at (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
        return "";
    }

    // Remembers the first moment something left the screen.
    void Look(const char* when) {
        std::string miss = OffScreen();
        if (firstMiss.empty() && !miss.empty()) firstMiss = miss + " " + when;
    }

    // Declared before the runtime, so it is created first and destroyed last, and the folder
    // outlasts the game that runs on it.
    TempDataFolder dataFolder;
    std::string firstMiss;
    Runtime rt;
};

TEST_P(GameplayFramingTest, RunnerAndPlatformsStayOnScreenAtEitherClamp) {
    ASSERT_NE(Camera::Main(), nullptr);
    TapToPlay();
    ASSERT_TRUE(Main::IsPlaying(Main::CORE::DATA->GameState()));
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "steered right" : "steered left");
        // Two quick swipes across the whole screen take the runner from one clamp to the other.
        for (int swipe = 0; swipe < 2; ++swipe) SwipeAcross(side);
        // Stops the test if the runner fell short, since framing seen anywhere else would not
        // prove the extreme case.
        ASSERT_FLOAT_EQ(RunnerX(), side * Clamp()) << "the swipes reach the clamp";
        for (int i = 0; i < 60; ++i) {
            Frame({});
            Look("at the clamp");
        }
        // The record is not reset between the sides, so a miss while steering right fails the left
        // side as well; its text tells when it happened.
        EXPECT_EQ(firstMiss, "");
    }
}

INSTANTIATE_TEST_SUITE_P(PortraitPhones, GameplayFramingTest, ::testing::ValuesIn(Shapes),
                         [](const auto& info) {
                             // Gives test names such as 360x640. GoogleTest takes letters, digits
                             // and underscores in these names.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
