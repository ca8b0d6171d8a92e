/*
 * Checks that one step of the runtime carries a sky's colour to the main camera's background and
 * to the fog, and its ambient light to the render settings. Both tests build their camera and sky
 * in the active scene, in opposite orders, step once and read the result. The render settings live
 * outside the fixture, so they are reset before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Sky.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"

using namespace engine;

namespace {

class SkyTest : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        InstallSubsystems(rt);
    }
    void TearDown() override { RenderSettings::Reset(); }
    Camera& MakeCamera() {
        GameObject& go = rt.ActiveScene().CreateObject("View");
        go.SetTag("MainCamera");
        return go.AddComponent<Camera>();
    }
    Sky& MakeSky() {
        Sky& sky = rt.ActiveScene().CreateObject("Sky").AddComponent<Sky>();
        sky.color = night;
        sky.ambientLight = dim;
        return sky;
    }
    Runtime rt;
    const Color night{0.1f, 0.13f, 0.3f, 1}, dim{0.34f, 0.36f, 0.5f, 1};
};

// The sky is one colour behind everything and in the fog, so the fog's far end still hides what lies past it.
TEST_F(SkyTest, TheMainCameraClearsToTheSkyAndTheFogFadesIntoIt) {
    Camera& view = MakeCamera();
    Sky& sky = MakeSky();
    rt.Step(1.0f / 60);
    EXPECT_EQ(view.backgroundColor, night);
    EXPECT_EQ(RenderSettings::Get().fogColor, night);
    EXPECT_EQ(RenderSettings::Get().ambientLight, dim);
    // No step follows: switching the object off must bring the defaults back by itself.
    sky.GetGameObject().SetActive(false);
    const RenderSettingsData defaults;
    EXPECT_EQ(RenderSettings::Get().fogColor, defaults.fogColor) << "gone with its scene, the look is the default again";
    EXPECT_EQ(RenderSettings::Get().ambientLight, defaults.ambientLight);
}

TEST_F(SkyTest, ACameraMadeAfterTheSkyClearsToItFromTheFirstFrame) {
    MakeSky();
    Camera& view = MakeCamera();
    // Without this, a camera that was made with the night colour would pass the check after the
    // step.
    EXPECT_NE(view.backgroundColor, night);
    rt.Step(1.0f / 60);
    EXPECT_EQ(view.backgroundColor, night);
}

}  // namespace
