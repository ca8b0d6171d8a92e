/*
 * Checks the scene helpers on a running engine: editing and measuring transforms, following and
 * tweening, singletons, slider precision, and conversion between screen and world. The fixtures
 * build on one another: the base one owns a runtime with its subsystems, one for movement first
 * runs a frame to give a known delta time, and one for the canvas adds a camera and an overlay
 * canvas. Destruction, routines and pointer input take effect as frames run, so those tests step
 * the runtime before they look at the outcome.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/extensions/Canvas.h"
#include "game/extensions/RangeStep.h"
#include "game/extensions/Singleton.h"
#include "game/extensions/TransformPlus.h"
#include "game/extensions/Tween.h"

namespace {

using namespace engine;
using Tessarin::Extentions::RangeStep;
using Tessarin::Extentions::TransformPlus;
using Tessarin::Extentions::Tween;
namespace Ext = Tessarin::Extentions;

TEST(SceneExtensionsTest, EditValuesReplacesOnlyTheComponentsGiven) {
    EXPECT_EQ(TransformPlus::EditValues({1, 2, 3}, std::nullopt, 5.0f), (Vector3{1, 5, 3}));
    EXPECT_EQ(TransformPlus::EditValues({1, 2, 3}), (Vector3{1, 2, 3}));
    // A given 0 is a value like any other and replaces the 1; only nullopt keeps the old
    // component.
    EXPECT_EQ(TransformPlus::EditValues({1, 2, 3}, 0.0f, std::nullopt, -4.0f), (Vector3{0, 2, -4}));
}

class BoundsTest : public ::testing::Test {
protected:
    void SetUp() override { InstallSubsystems(rt); }
    GameObject& Make(const char* name, Vector3 at, GameObject* parent = nullptr) {
        GameObject& go = rt.ActiveScene().CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        // Set after parenting and in world space, so a child stands at the given place wherever
        // its parent is.
        go.GetTransform().SetPosition(at);
        return go;
    }
    Runtime rt;
};

TEST_F(BoundsTest, WithoutRenderersTheBoxIsAPointAtTheFirstChild) {
    GameObject& parent = Make("Parent", {0, 0, 0});
    Make("First", {4, 1, 2}, &parent);
    Make("Second", {9, 9, 9}, &parent);
    // The point is the first child's place, not the parent's and not a middle of both children.
    Bounds b = TransformPlus::GetBounds<MeshRenderer>(parent);
    EXPECT_EQ(b.center, (Vector3{4, 1, 2}));
    EXPECT_EQ(b.Size(), (Vector3{0, 0, 0}));
    GameObject& alone = Make("Alone", {-3, 0, 1});
    // With no children either, the object's own position is used.
    EXPECT_EQ(TransformPlus::GetBounds<MeshRenderer>(alone).center, (Vector3{-3, 0, 1}));
}

TEST_F(BoundsTest, TheBoxHoldsEveryActiveRendererAndTheFirstChildsPlace) {
    GameObject& parent = Make("Parent", {0, 0, 0});
    Make("Empty", {-5, 0, 0}, &parent);  // no renderer, yet the box starts here
    Make("Cube", {2, 0.5f, 0}, &parent).AddComponent<MeshRenderer>();
    GameObject& hidden = Make("Hidden", {20, 0, 0}, &parent);
    hidden.AddComponent<MeshRenderer>();
    hidden.SetActive(false);
    Bounds b = TransformPlus::GetBounds<MeshRenderer>(parent);
    // The cube reaches from 1.5 to 2.5 in x, so -5 can only come from the empty first child.
    EXPECT_FLOAT_EQ(b.Min().x, -5);
    EXPECT_FLOAT_EQ(b.Max().x, 2.5f) << "the inactive cube at 20 does not count";
    EXPECT_FLOAT_EQ(b.Min().y, 0);
    EXPECT_FLOAT_EQ(b.Max().y, 1);
}

TEST_F(BoundsTest, DestroyChildrenTakesEveryChildAtTheEndOfTheFrame) {
    GameObject& parent = Make("Parent", {0, 0, 0});
    for (const char* name : {"A", "B", "C"}) Make(name, {1, 0, 0}, &parent);
    TransformPlus::DestroyChildren(parent.GetTransform());
    EXPECT_EQ(parent.GetTransform().ChildCount(), 3) << "still there until the frame ends";
    rt.Step(1.0f / 60);
    EXPECT_EQ(parent.GetTransform().ChildCount(), 0);
    EXPECT_FALSE(parent.IsDestroyed());
}

TEST_F(BoundsTest, MoveSetsOnlyTheGivenWorldCoordinates) {
    GameObject& parent = Make("Parent", {10, 10, 10});
    GameObject& child = Make("Child", {1, 2, 3}, &parent);
    // The parent stands at 10, so a 7 taken as a local value would put the child at 17 in the
    // world.
    TransformPlus::Move(child.GetTransform(), std::nullopt, 7.0f);
    EXPECT_EQ(child.GetTransform().Position(), (Vector3{1, 7, 3})) << "world values, not the parent's space";
    TransformPlus::Move(child.GetTransform());
    EXPECT_EQ(child.GetTransform().Position(), (Vector3{1, 7, 3}));
}

// An empty component, there because a routine needs a component to run on.
class Host : public Component {};

// One frame of 0.1 s has run, so Follow steps speed / 10 units.
class FlightTest : public BoundsTest {
protected:
    void SetUp() override {
        BoundsTest::SetUp();
        rt.Step(0.1f);
    }
};

TEST_F(FlightTest, FollowStepsAtItsSpeedAndLandsExactlyWhenTheStepReaches) {
    struct Case {
        const char* what;
        float distance, speed, expectedZ;
    };
    // With a delta time of 0.1 the step is a tenth of the speed: 100 gives a step of 10, cut to
    // the distance 1, and 9.5 gives 0.95, which falls short. Speed -10 gives -1, a step away from
    // the target.
    const Case cases[] = {
        {"a step far past the target lands exactly on it", 1, 100, 1},
        {"a step of exactly the distance lands on it", 1, 10, 1},
        {"a step just short of it stops short", 1, 9.5f, 0.95f},
        {"speed 0 stays put", 2, 0, 0},
        {"a negative speed backs away", 2, -10, -1},
        {"already there stays there", 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& self = Make("Self", {0, 0, 0});
        GameObject& target = Make("Target", {0, 0, c.distance});
        Tween::Follow(self.GetTransform(), target.GetTransform(), c.speed, false);
        EXPECT_FLOAT_EQ(self.GetTransform().Position().z, c.expectedZ);
        // When both stand in the same place there is no direction to go in; a NaN from normalising
        // a zero vector would fail here.
        EXPECT_EQ(self.GetTransform().Position().x, 0);
    }
}

TEST_F(FlightTest, FollowWithLookAtTurnsToTheTarget) {
    GameObject& self = Make("Self", {0, 0, 0});
    GameObject& target = Make("Target", {5, 0, 0});
    Tween::Follow(self.GetTransform(), target.GetTransform(), 1, true);
    EXPECT_NEAR(self.GetTransform().Forward().x, 1, 1e-5f);
}

TEST_F(FlightTest, LinearTweenFliesHalfASecondAtSixtyFramesThenHangsUnderTheTarget) {
    auto& host = Make("Host", {0, 0, 0}).AddComponent<Host>();
    GameObject& holder = Make("Holder", {0, 0, 0});
    GameObject& self = Make("Tag", {0, 0, 5}, &holder);
    GameObject& target = Make("Bar", {5, 0, 0});
    // StartRoutine runs the first part of the tween at once, so this frame replaces the fixture's
    // 0.1 s with the 1/60 s the count below is based on.
    rt.Step(1.0f / 60);
    host.StartRoutine(Tween::LinearTween(self.GetTransform(), target.GetTransform(), 0.5f));
    EXPECT_EQ(self.GetTransform().Parent(), nullptr) << "freed from its holder for the flight";
    int frames = 0;
    // Arrival is recognised by the new parent. The limit of 100 frames ends the loop if the tween
    // never gets there.
    while (self.GetTransform().Parent() != &target.GetTransform() && frames < 100) {
        float toTarget = glm::length(target.GetTransform().Position() - self.GetTransform().Position());
        EXPECT_GT(toTarget, 0.1f) << "not there before the last frame, frame " << frames;
        rt.Step(1.0f / 60);
        ++frames;
    }
    // Half a second at 60 frames is 30 frames; one either way allows for rounding in the summed
    // time.
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_EQ(self.GetTransform().Parent(), &target.GetTransform());
    Vector3 p = self.GetTransform().Position();
    // Start and target both lie 5 from the origin, and the flight follows the arc between them. A
    // straight line would come as close as about 3.54 halfway.
    EXPECT_NEAR(glm::length(p), 5, 1e-3f) << "swung round at the same distance from the origin";
    EXPECT_GT(glm::length(p - target.GetTransform().Position()), 0) << "the last frame stops short";
}

TEST_F(FlightTest, LinearTweenWithNoTimeHangsUnderTheTargetAtOnce) {
    auto& host = Make("Host", {0, 0, 0}).AddComponent<Host>();
    // NAN is listed because it makes a plain "time <= 0" false and would slip past such a check
    // into the flight.
    for (float time : {0.0f, -1.0f, NAN}) {
        SCOPED_TRACE(time);
        GameObject& self = Make("Tag", {0, 0, 5});
        GameObject& target = Make("Bar", {5, 0, 0});
        host.StartRoutine(Tween::LinearTween(self.GetTransform(), target.GetTransform(), time));
        // No frame has run since StartRoutine, so the hanging is done within that call. The object
        // keeps its world position under the new parent.
        EXPECT_EQ(self.GetTransform().Parent(), &target.GetTransform());
        EXPECT_EQ(self.GetTransform().Position(), (Vector3{0, 0, 5}));
    }
}

TEST_F(FlightTest, LinearTweenOfAnObjectDestroyedInFlightEndsQuietly) {
    auto& host = Make("Host", {0, 0, 0}).AddComponent<Host>();
    GameObject& self = Make("Tag", {0, 0, 5});
    GameObject& target = Make("Bar", {5, 0, 0});
    host.StartRoutine(Tween::LinearTween(self.GetTransform(), target.GetTransform(), 0.5f));
    rt.Step(1.0f / 60);
    // The host lives on, so its routine is still resumed and has to notice by itself that the
    // flying object is gone.
    rt.ActiveScene().Destroy(self);
    LogCapture log;
    // Forty frames outlast what remains of the half second, so the moment of arrival is covered as
    // well.
    for (int i = 0; i < 40; ++i) rt.Step(1.0f / 60);
    EXPECT_EQ(target.GetTransform().ChildCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Passing itself to the template gives this class an Instance of its own, apart from other
// singletons.
class Solo : public Ext::Singleton<Solo> {};

TEST_F(BoundsTest, ASecondSingletonIsRemovedAndTheFirstKeepsItsPlace) {
    LogCapture log;
    auto& first = Make("First", {0, 0, 0}).AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &first);
    GameObject& secondObject = Make("Second", {0, 0, 0});
    secondObject.AddComponent<Solo>();
    EXPECT_TRUE(log.Contains("An instance of this singleton already exists."));
    // The warning comes while the component is being added; its removal is looked for only after a
    // frame.
    rt.Step(1.0f / 60);
    EXPECT_EQ(secondObject.GetComponent<Solo>(), nullptr) << "the component goes";
    EXPECT_FALSE(secondObject.IsDestroyed()) << "its object stays";
    EXPECT_EQ(Solo::Instance(), &first);

    // Gone (as at a scene reload), the first no longer counts: the next one takes over without a word.
    rt.ActiveScene().Destroy(first.GetGameObject());
    rt.Step(1.0f / 60);
    // The warning about the second one is still in the capture and would make the last check fail.
    log.Clear();
    auto& third = Make("Third", {0, 0, 0}).AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), &third);
    EXPECT_FALSE(log.Contains("already exists"));
}

TEST(RangeStepTest, PrecisionCountsTheDecimalsOfThePlainTextForm) {
    struct Case {
        float value;
        int decimals;
    };
    // The count follows the short decimal text, not the exact binary value, so 0.1f has 1 decimal.
    // Small values are written out without an exponent: 0.00002 has 5. Seven is the most: 1.5e-7
    // would need eight decimals and still gives 7.
    const Case cases[] = {{0.25f, 2}, {1, 0}, {0.1f, 1}, {1.0f / 3, 7}, {0.001f, 3}, {0.12345678f, 7},
                          {123456789.0f, 0}, {0.00002f, 5}, {1.5e-7f, 7}};
    for (const Case& c : cases) EXPECT_EQ(RangeStep::Precision(c.value), c.decimals) << c.value;
}

TEST(RangeStepTest, TheFloatSliderTakesItsPrecisionFromTheStepAndTheIntSliderNone) {
    // 0.05 has two decimals, hence precision 2. The second slider is made with whole numbers,
    // which selects the int form.
    RangeStep f(0.0f, 1.0f, 0.05f, false);
    EXPECT_EQ(f.m_Precision, 2);
    EXPECT_FALSE(f.m_IsInt);
    EXPECT_FALSE(f.m_AllowNonStepReach);
    RangeStep i(0, 10, 2, true);
    EXPECT_EQ(i.m_Precision, 0);
    EXPECT_TRUE(i.m_IsInt);
    EXPECT_EQ(i.m_Step, 2);
}

// A 720 x 1280 screen, a camera and a screen-overlay canvas.
class CanvasConversionTest : public BoundsTest {
protected:
    void SetUp() override {
        // Set before the camera and canvas are made, so that both work with this size. Its middle
        // pixel is {360, 640}, which the tests use for a ray straight along the camera's view.
        Screen::SetSize(720, 1280);
        BoundsTest::SetUp();
        camera = &Make("Camera", {0, 10, 0});
        // The conversions are not handed a camera, so the tag marks this one as the main camera.
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        canvas = &Make("Canvas", {0, 0, 0});
        canvas->AddComponent<engine::Canvas>();
    }
    // look is a point, not a direction. up must not run parallel to the view, so the tests that
    // look straight up or down pass the z axis instead.
    void Aim(Vector3 at, Vector3 look, Vector3 up = {0, 1, 0}) {
        camera->GetTransform().SetPosition(at);
        camera->GetTransform().LookAt(look, up);
    }
    RectTransform& ElementAt(Vector2 pixel) {
        GameObject& go = Make("Element", {0, 0, 0}, canvas);
        auto& r = go.AddComponent<RectTransform>();
        // On an overlay canvas positions are pixels, so the element is placed straight at its
        // pixel.
        go.GetTransform().SetPosition({pixel.x, pixel.y, 0});
        return r;
    }
    GameObject* camera = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(CanvasConversionTest, AnOverlayElementLiesOverThePointOfThePlaneUnderIt) {
    Aim({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
    RectTransform& e = ElementAt({200, 900});
    Vector3 p = Ext::Canvas::GetOverlayToWorldPosition(e, {0, 2, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(p.y, 2);
    // Projecting the point back must give the element's own pixel, which checks both conversions
    // against each other.
    Vector2 back = Ext::Canvas::GetScreenPosition(p);
    EXPECT_NEAR(back.x, 200, 0.05f);
    EXPECT_NEAR(back.y, 900, 0.05f);
    Vector3 q = Ext::Canvas::GetOverlayToWorldPosition(e, {0, 2, 0}, {0, 5, 0});
    EXPECT_NEAR(glm::length(q - p), 0, 1e-4f) << "the plane's up need not be unit length";
}

TEST_F(CanvasConversionTest, ARayAlongThePlaneGivesTheCameraAndAPlaneBehindItAPointBehind) {
    // The camera stands at height 2 and looks level, so the middle ray runs within the plane y = 2
    // and has no single crossing; the camera's position is given instead.
    Aim({0, 2, 0}, {0, 2, 10});
    Vector3 along = Ext::Canvas::GetOverlayToWorldPosition(ElementAt({360, 640}), {0, 2, 0}, {0, 1, 0});
    EXPECT_NEAR(glm::length(along - Vector3{0, 2, 0}), 0, 1e-4f);
    // Looking up from height 10, the ray meets the plane y = 2 only backwards, 8 units behind the
    // camera. That point is still returned, so a caller has to check the side itself.
    Aim({0, 10, 0}, {0, 20, 0}, {0, 0, 1});
    Vector3 behind = Ext::Canvas::GetOverlayToWorldPosition(ElementAt({360, 640}), {0, 2, 0}, {0, 1, 0});
    EXPECT_NEAR(behind.y, 2, 1e-4f);
    EXPECT_LT(glm::dot(behind - Vector3{0, 10, 0}, camera->GetTransform().Forward()), 0);
}

TEST_F(CanvasConversionTest, AnElementOnItsOwnPlaneIsFoundThereOrAtTheOriginWhenTheRayMisses) {
    Aim({0, 5, -10}, {0, 5, 0});
    // The pixel position also serves as a world point here, so the element's plane is z = 0, and
    // the middle ray from z = -10 meets it at height 5.
    RectTransform& e = ElementAt({360, 640});
    Vector3 hit = Ext::Canvas::GetWorldPosition(e);
    EXPECT_NEAR(hit.z, 0, 1e-4f) << "an unturned element faces -z through its own position";
    EXPECT_NEAR(hit.y, 5, 1e-3f);
    Aim({0, 5, 10}, {0, 5, 20});
    // Unlike GetOverlayToWorldPosition, a plane behind the camera gives the origin here, which
    // cannot be told from a real hit at the origin.
    EXPECT_EQ(Ext::Canvas::GetWorldPosition(e), (Vector3{0, 0, 0})) << "its plane lies behind the camera";
}

TEST_F(CanvasConversionTest, ASceneObjectsScreenPositionIsItsProjectedPixel) {
    Aim({0, 0, -10}, {0, 0, 0});
    GameObject& thing = Make("Thing", {0, 0, 0});
    Vector2 p = Ext::Canvas::GetScreenPosition(thing.GetTransform());
    // The object lies straight ahead of the camera, so it lands on the middle of the screen: 720 /
    // 2 and 1280 / 2.
    EXPECT_NEAR(p.x, 360, 0.01f);
    EXPECT_NEAR(p.y, 640, 0.01f);
}

TEST_F(CanvasConversionTest, IsOverUIAsksWhetherThePointerIsOverAnElementThatCatchesIt) {
    RectTransform& e = ElementAt({100, 100});
    e.sizeDelta = {80, 80};
    e.GetGameObject().AddComponent<Image>();
    // The submitted input counts from the next frame, so each move of the pointer is followed by a
    // step.
    auto pointAt = [&](Vector2 pixel) {
        InputFrame f;
        f.pointer = pixel;
        rt.Get<Input>()->Submit(f);
        rt.Step(1.0f / 60);
    };
    pointAt({110, 90});
    EXPECT_TRUE(Ext::Canvas::IsOverUI());
    pointAt({300, 300});
    EXPECT_FALSE(Ext::Canvas::IsOverUI());
    // Back over the element first, otherwise the pointer being elsewhere would explain the false
    // below.
    pointAt({110, 90});
    e.GetGameObject().GetComponent<Image>()->raycastTarget = false;
    // No frame runs after the flag is cleared, so IsOverUI has to go by its value at the time of
    // the call.
    EXPECT_FALSE(Ext::Canvas::IsOverUI()) << "a picture that lets presses through does not count";
}

}  // namespace
