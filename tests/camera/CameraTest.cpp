/*
 * Checks the cameras without drawing a frame: a fixture builds a runtime on a 720 by 1280 screen,
 * and the tests read back transforms and projected points. One group exercises a single camera,
 * projecting world points to pixels and back and choosing the main camera. The others let virtual
 * cameras compete for the main camera, where a change to an object shows on the main camera after
 * the next step of the runtime. Expected positions are sums of the offsets set in the test, so
 * they can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The screen size is set before the subsystems go in, and the pixel numbers in the tests below
    // rest on it.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        InstallSubsystems(rt);
    }
    // The scene owns the new object, so the returned reference is good while that object lives.
    // Angles are in degrees, in the order x, y, z.
    Camera& MakeCamera(const char* name, Vector3 pos, Vector3 euler) {
        GameObject& go = rt.ActiveScene().CreateObject(name);
        go.GetTransform().SetPositionAndRotation(pos, EulerToQuaternion(euler));
        return go.AddComponent<Camera>();
    }
    Runtime rt;
};

TEST_F(CameraTest, WorldToScreenAndBackThroughTheViewport) {
    Camera& cam = MakeCamera("Cam", {1, 8, -6}, {35, 10, 0});
    struct View {
        Vector4 rect;
        float fov;
    };
    // On this screen the second view covers x 360 to 720 and y 320 to 960, so a projection that
    // ignored the viewport's offset or size would pass the first view and fail the second.
    const View views[] = {{{0, 0, 1, 1}, 60}, {{0.5f, 0.25f, 0.5f, 0.5f}, 40}};
    const Vector3 points[] = {{0, 0, 0}, {2.5f, 1, 10}, {-3, 0.5f, 4}};
    for (const View& v : views) {
        cam.rect = v.rect;
        cam.fieldOfView = v.fov;
        for (const Vector3& p : points) {
            Vector3 s = cam.WorldToScreenPoint(p);
            // Depth is the distance along the camera's forward axis.
            EXPECT_NEAR(s.z, glm::dot(p - cam.GetTransform().Position(), cam.GetTransform().Forward()), 1e-3f);
            Ray r = cam.ScreenPointToRay({s.x, s.y});
            // Measured from the ray's own origin, not the camera's position, so the check holds
            // wherever along the line of sight the ray begins.
            Vector3 toPoint = glm::normalize(p - r.origin);
            EXPECT_NEAR(glm::dot(r.direction, toPoint), 1.0f, 1e-5f);
            // The depth kept in s.z is what makes the way back unique: a pixel alone gives a ray,
            // a pixel with a depth gives one point.
            Vector3 back = cam.ScreenToWorldPoint(s);
            EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
        }
    }
    // The centre of the viewport looks straight ahead; its corners are its pixel rectangle.
    cam.rect = {0.5f, 0.25f, 0.5f, 0.5f};
    // The viewport starts at (360, 320) and is 360 by 640 pixels, so its centre is (540, 640).
    Ray centre = cam.ScreenPointToRay({360 + 180, 320 + 320});
    EXPECT_NEAR(glm::dot(centre.direction, cam.GetTransform().Forward()), 1.0f, 1e-6f);
    // Goes the other way round, from a pixel 5 units deep to the world and back, to pin the corner
    // to whole pixel values.
    Vector3 corner = cam.WorldToScreenPoint(cam.ScreenToWorldPoint({360, 320, 5}));
    EXPECT_NEAR(corner.x, 360, 1e-2f);
    EXPECT_NEAR(corner.y, 320, 1e-2f);
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    Camera& a = MakeCamera("A", {0, 0, 0}, {0, 0, 0});
    Camera& b = MakeCamera("B", {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::Main(), &a);
    b.GetGameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &b);
    // The two ways of dropping out are tried in turn: an inactive object for b, a disabled
    // component for a. With both out there is no main camera, and the result is null.
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, BrainMovesTheMainCameraToTheLiveVirtualCameraAndBack) {
    Camera& main = MakeCamera("Main", {0, 0, 0}, {0, 0, 0});
    main.GetGameObject().SetTag("MainCamera");
    GameObject& player = rt.ActiveScene().CreateObject("Player");

    GameObject& gameplay = rt.ActiveScene().CreateObject("Gameplay");
    auto& gv = gameplay.AddComponent<VirtualCamera>();
    gv.follow = &player.GetTransform();
    // The live position is the target's plus this offset: a player at (1, 0, 50) puts the camera
    // at (1, 6, 42).
    gv.followOffset = {0, 6, -8};
    gameplay.GetTransform().SetEulerAngles({30, 0, 0});

    GameObject& transition = rt.ActiveScene().CreateObject("Transition");
    transition.GetTransform().SetPosition({0, 12, 140});
    auto& tv = transition.AddComponent<VirtualCamera>();
    tv.priority = 20;
    // Switched off before the first step, since its priority of 20 would otherwise win over the
    // gameplay camera at once.
    transition.SetActive(false);

    player.GetTransform().SetPosition({1, 0, 50});
    rt.Step(1.0f / 60);
    EXPECT_TRUE(gv.IsLive());
    EXPECT_NEAR(glm::length(main.GetTransform().Position() - Vector3(1, 6, 42)), 0, 1e-4f);

    transition.SetActive(true);  // the transition phase takes over
    rt.Step(1.0f / 60);
    EXPECT_TRUE(tv.IsLive());
    EXPECT_NEAR(glm::length(main.GetTransform().Position() - Vector3(0, 12, 140)), 0, 1e-4f);

    transition.SetActive(false);
    // The player moves while the other camera is being switched off, so the cut back must land on
    // the new place, (0, 6, 142), and not on where the gameplay camera was last live.
    player.GetTransform().SetPosition({0, 0, 150});
    rt.Step(1.0f / 60);
    EXPECT_NEAR(glm::length(main.GetTransform().Position() - Vector3(0, 6, 142)), 0, 1e-4f);
    EXPECT_NEAR(glm::dot(main.GetTransform().Forward(), gameplay.GetTransform().Forward()), 1, 1e-5f);

    // With a blend the camera eases over.
    rt.Get<CameraBrain>()->blendTime = 0.5f;
    transition.SetActive(true);
    // Half of the 0.5 second blend. The exact point depends on the easing, so the test asks just
    // that the camera has left one end and not reached the other.
    rt.Step(0.25f);
    Vector3 half = main.GetTransform().Position();
    EXPECT_GT(glm::length(half - Vector3(0, 6, 142)), 0.1f);
    EXPECT_GT(glm::length(half - Vector3(0, 12, 140)), 0.1f);
    // Two more quarters bring the total to 0.75 seconds, past the end of the blend, where the
    // camera must rest on its target exactly.
    rt.Step(0.25f);
    rt.Step(0.25f);
    EXPECT_NEAR(glm::length(main.GetTransform().Position() - Vector3(0, 12, 140)), 0, 1e-4f);
}

TEST_F(CameraTest, ACameraWithItsOwnBlendTimeEasesInOverItWhileTheOtherCuts) {
    Camera& main = MakeCamera("Main", {0, 0, 0}, {0, 0, 0});
    main.GetGameObject().SetTag("MainCamera");
    GameObject& gameplay = rt.ActiveScene().CreateObject("Gameplay");
    gameplay.GetTransform().SetPosition({0, 8, 0});
    gameplay.AddComponent<VirtualCamera>();
    GameObject& overview = rt.ActiveScene().CreateObject("Overview");
    overview.GetTransform().SetPositionAndRotation({0, 4, 10}, EulerToQuaternion({60, 0, 0}));
    auto& ov = overview.AddComponent<VirtualCamera>();
    ov.priority = 20;
    // The time belongs to the camera being blended to. The brain's own blendTime is left alone
    // here, so easing in can come from this value alone.
    ov.blendInTime = 0.5f;
    overview.SetActive(false);
    rt.Step(1.0f / 60);
    // The blend starts from here, so a wrong start would make the half way numbers below
    // meaningless; the test stops instead.
    ASSERT_NEAR(main.GetTransform().Position().y, 8, 1e-4f);

    overview.SetActive(true);
    rt.Step(0.25f);
    Vector3 half = main.GetTransform().Position();
    // Half way from (0, 8, 0) to (0, 4, 10) is y 6 and z 5.
    EXPECT_NEAR(half.y, 6, 0.1f) << "half way, eased";
    EXPECT_NEAR(half.z, 5, 0.1f);
    EXPECT_TRUE(rt.Get<CameraBrain>()->IsBlending());
    rt.Step(0.25f);
    EXPECT_NEAR(glm::length(main.GetTransform().Position() - Vector3(0, 4, 10)), 0, 1e-4f);
    EXPECT_FALSE(rt.Get<CameraBrain>()->IsBlending());

    overview.SetActive(false);  // the gameplay camera names no time of its own and the brain's is 0: a cut
    rt.Step(1.0f / 60);
    EXPECT_NEAR(glm::length(main.GetTransform().Position() - Vector3(0, 8, 0)), 0, 1e-4f);
}

TEST_F(CameraTest, RiggedCameraFollowsPartOfTheTargetsSidewaysMoveWithinItsLag) {
    // A camera riding on a rig that moves forward, following its runner sideways only.
    GameObject& rig = rt.ActiveScene().CreateObject("Rig");
    GameObject& runner = rt.ActiveScene().CreateObject("Runner", &rig.GetTransform());
    GameObject& cam = rt.ActiveScene().CreateObject("Camera", &rig.GetTransform());
    cam.GetTransform().SetLocalPosition({0, 8, -9});
    auto& v = cam.AddComponent<VirtualCamera>();
    v.follow = &runner.GetTransform();
    // A factor per axis: three quarters of the target's x move is followed, and none of its y or
    // z.
    v.followAxes = {0.75f, 0, 0};
    v.damping = 0.3f;
    v.maxLag = 0.6f;

    rig.GetTransform().SetPosition({0, 0, 40});
    runner.GetTransform().SetLocalPosition({3, 0, -1.4f});
    // The followed place is 0.75 x 3 = 2.25. One short step would leave the damped camera far
    // behind it, so the lag limit pulls it up to 2.25 - 0.6 = 1.65.
    rt.Step(1.0f / 60);
    Vector3 local = cam.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 0.75f * 3 - 0.6f, 1e-4f) << "a sudden jump leaves the camera no further behind than its lag";
    EXPECT_FLOAT_EQ(local.y, 8);
    EXPECT_FLOAT_EQ(local.z, -9) << "forward the rig carries the camera";

    // Two seconds, more than six times the damping, are enough to settle within a thousandth.
    for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60);
    EXPECT_NEAR(cam.GetTransform().LocalPosition().x, 2.25f, 1e-3f) << "it settles on three quarters of the move";
    // The rig's 40 plus the camera's local -9.
    EXPECT_NEAR(cam.GetTransform().Position().z, 31, 1e-4f);

    // Without a lag limit a slow damping trails further.
    v.maxLag = 0;
    runner.GetTransform().SetLocalPosition({-3, 0, -1.4f});
    rt.Step(1.0f / 60);
    // The new goal is -2.25. Being still above -1.65 means the camera trails by more than the 0.6
    // that the limit allowed before.
    EXPECT_GT(cam.GetTransform().LocalPosition().x, -2.25f + 0.6f);
}

}  // namespace
