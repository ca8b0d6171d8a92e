/*
 * Plays the crowd scene with a simulated mouse and checks how many runners there are, how far they
 * spread and where the walls stop the steered centre. SetUp lets the crowd settle first, so each
 * test starts from a hundred runners. The tests then act through Drag and Tap, run frames where
 * runners need time to move or appear, and read the outcome from the controller's fields and the
 * box around the runners' meshes.
 */
#include <algorithm>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/extensions/TransformPlus.h"
#include "game/player/CrowdController.h"
#include "tests/samples/SampleScene.h"

namespace SampleTests {
namespace {

using Tessarin::Extentions::TransformPlus;
using Tessarin::Tools::Player::CrowdController;

constexpr int CrowdScene = 3;

// The shipped crowd sample: a hundred runners on a platform 7 wide, steered by
// dragging the mouse, with "+ 10" and "- 10" buttons.
class CrowdSceneTest : public SampleScene {
protected:
    void SetUp() override {
        SampleScene::SetUp();
        Load(CrowdScene);
        crowd = rt.ActiveScene().FindObjectOfType<CrowdController>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use crowd
        // without checking it.
        ASSERT_TRUE(crowd);
        Wait(3);  // the crowd grows a few runners a frame and settles
    }
    float CentreX() const { return crowd->center->LocalPosition().x; }
    float WallGap() const { return crowd->rightWall->LocalPosition().x - crowd->leftWall->LocalPosition().x; }
    Bounds CrowdBounds() const { return TransformPlus::GetBounds<MeshRenderer>(crowd->players->GetGameObject()); }
    std::string CountText() { return Object("Canvas/Count").GetComponent<Text>()->GetText(); }

    CrowdController* crowd = nullptr;
};

TEST_F(CrowdSceneTest, AHundredRunnersGatherOnThePlatformBetweenWallsThatLeaveRoomForTheCrowd) {
    EXPECT_EQ(crowd->playerList.size(), 100u);
    EXPECT_EQ(CountText(), "100 runners");
    Bounds b = CrowdBounds();
    EXPECT_GT(b.Size().x, 2.0f) << "the runners push each other into a clump, not into one spot";
    EXPECT_GT(b.Min().x, -3.5f);
    EXPECT_LT(b.Max().x, 3.5f);
    // The platform reaches from -3.5 to 3.5. A crowd 3 wide takes 1.5 on each side of its centre,
    // which may then go 2 either way: the walls stand 4 apart, 7 - 3.
    EXPECT_NEAR(WallGap(), 7 - b.Size().x, 1e-3f) << "the centre may go as far as leaves the crowd on the platform";
    EXPECT_FLOAT_EQ(crowd->leftWall->LocalPosition().z, crowd->rightWall->LocalPosition().z);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(CrowdSceneTest, DraggingSteersTheCentreUpToTheWallAndTheCrowdFollows) {
    float half = crowd->Clamp();
    ASSERT_GT(half, 0.5f);
    // 36 pixels of a 720-pixel screen move the centre 36/60 of a unit, short of the wall.
    Drag(36);
    EXPECT_NEAR(CentreX(), 0.6f, 1e-4f);
    // At 60 pixels a unit this asks for 10 units, more than the platform is wide, so the wall has
    // to stop the centre.
    Drag(600);
    EXPECT_NEAR(CentreX(), crowd->rightWall->LocalPosition().x, 0.02f) << "stopped at the right wall";
    Wait(2);
    EXPECT_GT(CrowdBounds().center.x, 0.5f) << "the runners went after it";
    EXPECT_LT(CrowdBounds().Max().x, 3.5f + 0.3f) << "and stayed on the platform, against the kerb at most";
    Drag(-1200);
    EXPECT_NEAR(CentreX(), crowd->leftWall->LocalPosition().x, 0.02f) << "stopped at the left wall";
    Wait(2);
    EXPECT_LT(CrowdBounds().center.x, -0.5f);
}

TEST_F(CrowdSceneTest, TheButtonsAddAndRemoveTenRunnersAndDoNotSteer) {
    // Copied because the taps change playerList. A Ref in the copy tests false once its runner is
    // destroyed, which the last loop relies on.
    std::vector<Ref<GameObject>> before = crowd->playerList;
    Tap("Canvas/Add");
    EXPECT_EQ(CountText(), "110 runners");
    Wait(0.5f);
    ASSERT_EQ(crowd->playerList.size(), 110u);
    EXPECT_FLOAT_EQ(CentreX(), 0) << "a press on a button is not a drag";
    Tap("Canvas/Remove");
    // 110 - 20 = 90, so this second tap reaches past the ten added runners into the first hundred
    // and takes 90 to 99.
    Tap("Canvas/Remove");
    Frame();
    EXPECT_EQ(CountText(), "90 runners");
    ASSERT_EQ(crowd->playerList.size(), 90u);
    // The newest went first: the ninety left are the first ninety of before.
    for (size_t i = 0; i < 90; ++i) EXPECT_EQ(crowd->playerList[i].Get(), before[i].Get()) << i;
    for (size_t i = 90; i < 100; ++i) EXPECT_FALSE(before[i]) << "runner " << i << " is gone";
}

TEST_F(CrowdSceneTest, TheWallsCloseInAsTheCrowdGrowsAndOpenAsItShrinks) {
    for (int i = 0; i < 9; ++i) Tap("Canvas/Remove");
    Wait(3);
    ASSERT_EQ(crowd->playerList.size(), 10u);
    float gapOfTen = WallGap();
    // From 10 runners, 19 taps of ten make 200.
    for (int i = 0; i < 19; ++i) Tap("Canvas/Add");
    Wait(4);
    ASSERT_EQ(crowd->playerList.size(), 200u);
    float gapOfTwoHundred = WallGap();
    EXPECT_LT(gapOfTwoHundred, gapOfTen - 1) << "200 runners leave the centre less room than 10";
    EXPECT_NEAR(gapOfTwoHundred, 7 - CrowdBounds().Size().x, 1e-3f);
    EXPECT_GE(gapOfTwoHundred, 0.0f);
}

}  // namespace
}  // namespace SampleTests
