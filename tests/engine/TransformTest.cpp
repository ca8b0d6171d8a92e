/*
 * Checks the rotation convention, how placement passes from parent to child, and the rounding and
 * angle helpers, against results worked out by hand. The transform tests build small hierarchies
 * in a fresh Runtime, change a local or world value and read the other side back. Several read on
 * purpose only at certain points, because world values are worked out when asked for and a move
 * only marks what hangs below. Vectors are compared with a tolerance, as the rotations go through
 * floating-point trigonometry.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

struct EulerCase {
    Vector3 euler;
    Vector3 forward;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

// Forward is +z, as the roll case shows: a turn about z leaves it at (0, 0, 1).
TEST_P(EulerTest, TurnsForwardAsTheWorldAxesSay) {
    ExpectNear(EulerToQuaternion(GetParam().euler) * Vec3::Forward, GetParam().forward);
}

INSTANTIATE_TEST_SUITE_P(Axes, EulerTest,
                         ::testing::Values(EulerCase{{90, 0, 0}, {0, -1, 0}},   // pitch down
                                           EulerCase{{0, 90, 0}, {1, 0, 0}},    // turn right
                                           EulerCase{{0, 0, 90}, {0, 0, 1}},    // roll keeps forward
                                           EulerCase{{-90, 0, 0}, {0, 1, 0}},   // pitch up
                                           EulerCase{{0, 180, 0}, {0, 0, -1}},  // turn around
                                           EulerCase{{180, 0, 0}, {0, 0, -1}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Transform, EulerOrderIsZThenXThenY) {
    // Roll 90 about z first sends right to up; pitch 90 about x then sends up to forward.
    Quaternion q = EulerToQuaternion({90, 0, 90});
    // The order shows in the result: pitching first would leave right where it is, and the roll
    // would then send it to up, (0, 1, 0), instead of forward.
    ExpectNear(q * Vec3::Right, {0, 0, 1});
    // Turning a quaternion back into angles adds rounding of its own, and these are degrees, hence
    // the wider tolerance.
    Vector3 back = QuaternionToEuler(EulerToQuaternion({30, 45, 60}));
    ExpectNear(back, {30, 45, 60}, 1e-3f);
}

TEST(Transform, ParentScaleAndRotationApplyToChild) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    GameObject& parent = s.CreateObject("Parent");
    GameObject& child = s.CreateObject("Child", &parent.GetTransform());
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});

    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by the 90 degree yaw to (2, 0, 0) and
    // moved by 10 along x, which gives 12.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(child.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});
    // The same steps undone: 12 less 10 leaves (2, 0, 0), turning back gives (0, 0, 2), and
    // halving gives the child's local position.
    ExpectNear(parent.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is turned but not scaled, so its length stays 1 under a parent of scale 2.
    ExpectNear(parent.GetTransform().TransformDirection({0, 0, 1}), {1, 0, 0});
}

// A move marks what hangs below only down to what is still marked from the last
// move: each step here reads or hangs something in between, and every object
// below must follow the next move all the same, version and all.
TEST(Transform, WhatHangsBelowFollowsEveryMoveOfItsParent) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    Transform& cart = s.CreateObject("Cart").GetTransform();
    Transform& seat = s.CreateObject("Seat", &cart).GetTransform();
    Transform& rider = s.CreateObject("Rider", &seat).GetTransform();
    rider.SetLocalPosition({0, 1, 0});

    cart.SetPosition({1, 0, 0});
    ExpectNear(rider.Position(), {1, 1, 0});  // read once: the cart is clean again
    uint64_t seen = rider.Version();
    cart.SetPosition({2, 0, 0});
    ExpectNear(rider.Position(), {2, 1, 0});
    EXPECT_NE(rider.Version(), seen);

    cart.SetPosition({3, 0, 0});  // nothing read: the cart and all below it stay marked
    ExpectNear(seat.Position(), {3, 0, 0});  // the seat read, the rider still marked
    // The version is taken here without reading the rider's position, so it has to count the move
    // to 3 already and still change for the move to 4.
    seen = rider.Version();
    cart.SetPosition({4, 0, 0});
    ExpectNear(rider.Position(), {4, 1, 0});
    EXPECT_NE(rider.Version(), seen);

    cart.SetPosition({5, 0, 0});
    Transform& bag = s.CreateObject("Bag").GetTransform();
    bag.SetLocalPosition({0, 0, 1});
    bag.SetParent(&seat, false);  // hung under a marked seat, keeping its local values
    cart.SetPosition({6, 0, 0});
    ExpectNear(bag.Position(), {6, 0, 1});

    // The bag was read but the rider was not, so this first call may have to catch up with the
    // cart's move; the second has nothing left to do.
    seen = rider.Version();
    EXPECT_EQ(rider.Version(), seen);  // standing still, the version stays
    // The rider's own move has to change its version just as a parent's move does. Its new height
    // of 2 adds to the cart's 6.
    rider.SetLocalPosition({0, 2, 0});
    EXPECT_NE(rider.Version(), seen);
    ExpectNear(rider.Position(), {6, 2, 0});
}

TEST(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    GameObject& p = s.CreateObject("P");
    p.GetTransform().SetPosition({5, 0, 0});
    p.GetTransform().SetEulerAngles({0, 90, 0});
    GameObject& a = s.CreateObject("A");
    a.GetTransform().SetPosition({5, 0, 3});
    a.GetTransform().SetParent(&p.GetTransform(), true);
    ExpectNear(a.GetTransform().Position(), {5, 0, 3});
    // The world offset from P is (0, 0, 3). P's yaw of 90 takes z to x and x to -z, so undoing it
    // turns the offset into (-3, 0, 0).
    ExpectNear(a.GetTransform().LocalPosition(), {-3, 0, 0});

    GameObject& b = s.CreateObject("B");
    b.GetTransform().SetPosition({0, 0, 1});
    b.GetTransform().SetParent(&p.GetTransform(), false);
    ExpectNear(b.GetTransform().LocalPosition(), {0, 0, 1});
    // Here the local (0, 0, 1) is kept, and P's yaw turns it to (1, 0, 0), which is added to P's
    // 5.
    ExpectNear(b.GetTransform().Position(), {6, 0, 0});

    a.GetTransform().SetParent(nullptr, true);
    ExpectNear(a.GetTransform().Position(), {5, 0, 3});
    // A is a root again beside P, while B still hangs under P.
    EXPECT_EQ(s.Roots().size(), 2u);
}

TEST(Transform, SetParentRefusesToHangAnObjectUnderItsOwnDescendant) {
    Runtime rt;
    Scene& s = rt.ActiveScene();
    GameObject& stack = s.CreateObject("Stack");
    GameObject& slot = s.CreateObject("Slot", &stack.GetTransform());
    GameObject& bomb = s.CreateObject("Bomb", &slot.GetTransform());
    // Tries a grandchild, a child and the object itself. A refusal has to leave the whole tree as
    // it was, since the next round starts from it, and each round captures its own log so that an
    // earlier error can't satisfy the check.
    for (GameObject* under : {&bomb, &slot, &stack}) {
        SCOPED_TRACE(under->Name());
        LogCapture log;
        // Keeping the local values: a loop that slipped through would overflow the
        // stack at once here rather than spin for ever measuring its scale.
        stack.GetTransform().SetParent(&under->GetTransform(), false);
        EXPECT_EQ(stack.GetTransform().Parent(), nullptr);
        EXPECT_EQ(slot.GetTransform().Parent(), &stack.GetTransform());
        EXPECT_EQ(bomb.GetTransform().Parent(), &slot.GetTransform());
        EXPECT_EQ(s.Roots().size(), 1u);
        EXPECT_TRUE(log.Contains("Stack cannot be put under " + under->Name(), LogLevel::Error));
    }
}

TEST(Transform, LookAtPointsForwardAtTheTarget) {
    Runtime rt;
    GameObject& a = rt.ActiveScene().CreateObject("A");
    a.GetTransform().SetPosition({1, 0, 1});
    // The offset to the target is (0, 0, 4), and (3, 0, 0) for the second call. Forward is its
    // direction at length 1, so the distance must not show.
    a.GetTransform().LookAt(Vector3{1, 0, 5});
    ExpectNear(a.GetTransform().Forward(), {0, 0, 1});
    a.GetTransform().LookAt(Vector3{4, 0, 1});
    ExpectNear(a.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(a.GetTransform().Up(), {0, 1, 0});
}

// A half goes to the even neighbour: 22.5 lies between 22 and 23 and gives 22, while 27.5 gives
// 28. Rounding halves up would fail on 22.5 and 2.5.
TEST(MathHelpers, RoundToIntGoesToEvenOnHalves) {
    EXPECT_EQ(RoundToInt(22.5f), 22);
    EXPECT_EQ(RoundToInt(27.5f), 28);
    EXPECT_EQ(RoundToInt(2.5f), 2);
    EXPECT_EQ(RoundToInt(3.5f), 4);
    EXPECT_EQ(RoundToInt(-2.5f), -2);
    EXPECT_EQ(RoundToInt(2.6f), 3);
}

TEST(MathHelpers, AngleTreatsBothSignsAsOneRotation) {
    Quaternion half = EulerToQuaternion({180, 0, 0});
    Quaternion slerped = Slerp(IdentityRotation(), half, 1);  // the shorter way ends on the other sign
    // Makes sure the slerp did end on the negated quaternion; otherwise the next check would
    // compare two of the same sign and prove nothing.
    ASSERT_LT(slerped.x, 0);
    EXPECT_NEAR(Angle(slerped, half), 0, 0.05f);
    EXPECT_NEAR(Angle(-half, half), 0, 0.05f);
    EXPECT_NEAR(Angle(IdentityRotation(), EulerToQuaternion({0, 90, 0})), 90, 0.01f);
    // From 150 to -150 is 300 degrees one way and 60 the other. The shorter one is expected, even
    // with one side negated.
    EXPECT_NEAR(Angle(EulerToQuaternion({0, 0, 150}), -EulerToQuaternion({0, 0, -150})), 60, 0.01f);
}

TEST(MathHelpers, RoundToIntSaturatesWhereNoIntFits) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float v;
        int rounded;
    };
    // Floats near 2^31 lie 128 apart below it and 256 above. So 2147483520 is the largest that
    // fits an int, and 2147483648 is already one past INT32_MAX. On the negative side -2147483648
    // fits exactly and the next float down, -2147483904, does not. C++ leaves converting a float
    // that doesn't fit undefined, so the limits, and 0 for NaN, have to be chosen before the cast.
    for (Case c : {Case{2147483520.0f, 2147483520}, Case{2147483648.0f, INT32_MAX}, Case{3e38f, INT32_MAX},
                   Case{inf, INT32_MAX}, Case{-2147483648.0f, INT32_MIN}, Case{-2147483904.0f, INT32_MIN},
                   Case{-inf, INT32_MIN}, Case{std::nanf(""), 0}})
        EXPECT_EQ(RoundToInt(c.v), c.rounded) << c.v;
}

}  // namespace
