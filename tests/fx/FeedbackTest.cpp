/*
 * Plays a timed list of feedback steps on one object and checks when each takes effect. Play runs
 * the steps without a delay before it returns, and Step brings the others due as game time passes.
 * The shake is read from the camera's drawn view, which must differ from the view used for aiming
 * while it lasts and match it again afterwards.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/fx/FeedbackPlayer.h"
#include "engine/services/Haptics.h"

using namespace engine;

namespace {

class Counter : public Component, public IFeedbackTarget {
public:
    int plays = 0;
    void PlayFeedback() override { ++plays; }
};

TEST(FeedbackPlayer, RunsEachStepAfterItsDelayAndRestartsOnPlay) {
    Runtime rt;
    GameObject& fx = rt.ActiveScene().CreateObject("OnHit");
    auto& sound = fx.AddComponent<Counter>();
    auto& late = fx.AddComponent<Counter>();
    GameObject& cam = rt.ActiveScene().CreateObject("Camera");
    cam.GetTransform().SetLocalPosition({0, 5, -10});
    auto& lens = cam.AddComponent<Camera>();
    auto& shake = cam.AddComponent<CameraShake>();
    // Taken before any shake, to compare with the same ray while the picture shakes.
    Ray still = lens.ScreenPointToRay({100, 200});
    auto& player = fx.AddComponent<FeedbackPlayer>();
    player.steps = {
        {FeedbackKind::Play, 0, Ref<Component>(sound), 0, 0},
        {FeedbackKind::Play, 0.5f, Ref<Component>(late), 0, 0},
        {FeedbackKind::Haptics, 0, nullptr, 0.8f, 0.1f},
        {FeedbackKind::CameraShake, 0.1f, Ref<Component>(shake), 0.3f, 0.3f},
    };
    // Haptics is set through static calls, so the test fixes both settings itself before it looks
    // for the pulse in the log.
    Haptics::SetEnabled(true);
    Haptics::SetAmplitudeMultiplier(1);
    LogCapture log;
    player.Play();
    EXPECT_EQ(sound.plays, 1) << "no delay: at once";
    EXPECT_TRUE(log.Contains("haptics", LogLevel::Verbose));
    // 12 frames are 0.2 s: the shake begun at 0.1 s lasts until 0.4 s, and the late step is not
    // due before 0.5 s.
    for (int i = 0; i < 12; ++i) rt.Step(1.0f / 60);
    EXPECT_TRUE(shake.IsShaking());
    EXPECT_GT(glm::length(lens.viewShake), 0.01f) << "the picture moves";
    EXPECT_NE(lens.DrawnViewMatrix(), lens.ViewMatrix());
    EXPECT_EQ(cam.GetTransform().LocalPosition(), Vector3(0, 5, -10)) << "the camera itself stays";
    EXPECT_EQ(lens.ScreenPointToRay({100, 200}).direction, still.direction) << "and what is aimed through it";
    EXPECT_EQ(late.plays, 0);
    player.Play();  // starts over: the late step waits another 0.5 s
    EXPECT_EQ(sound.plays, 2);
    // 25 frames are 0.42 s after the second Play but 0.62 s after the first, so a surviving old
    // schedule would show here.
    for (int i = 0; i < 25; ++i) rt.Step(1.0f / 60);
    EXPECT_EQ(late.plays, 0);
    // Now 35 frames, 0.58 s, have passed since the restart.
    for (int i = 0; i < 10; ++i) rt.Step(1.0f / 60);
    EXPECT_EQ(late.plays, 1);
    for (int i = 0; i < 30; ++i) rt.Step(1.0f / 60);
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_FALSE(shake.IsShaking());
    EXPECT_EQ(lens.viewShake, Vector3(0, 0, 0)) << "settled exactly";
    EXPECT_EQ(lens.DrawnViewMatrix(), lens.ViewMatrix());
}

TEST(FeedbackPlayer, IsKnownToContentFiles) {
    RegisterEngineComponents();
    EXPECT_NE(ComponentRegistry::Find("FeedbackPlayer"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("CameraShake"), nullptr);
}

}  // namespace
