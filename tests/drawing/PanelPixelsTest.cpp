/*
 * Draws one rounded, outlined panel offscreen and reads single pixels back to see where fill,
 * outline and background fall. Tests name points in the panel's own units; the main camera turns
 * them into pixels, so the camera must exist before a point is looked up. The panel belongs to the
 * runtime's scene, and the fixture keeps only a pointer to it.
 */
#include <array>

#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PanelRenderer.h"
#include "tests/drawing/GlFixture.h"

using namespace engine;

namespace {

// A 2 × 2 panel facing the camera 5 units off: about 28 pixels a unit.
class PanelPixelsTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the setup
        // would go on with no window.
        if (IsSkipped()) return;
        AddBlueSkyCamera(rt.ActiveScene());
        auto& p = rt.ActiveScene().CreateObject("Panel").AddComponent<PanelRenderer>();
        p.size = {2, 2};
        p.cornerRadius = 0.8f;
        p.outlineWidth = 0.15f;
        p.color = {1, 0, 0, 1};
        p.outlineColor = {0, 1, 0, 1};
        panel = &p;
    }
    // The pixel where the panel's point (x, y) lands.
    std::array<int, 4> PanelPoint(const std::vector<uint8_t>& px, float x, float y) {
        Vector3 s = Camera::Main()->WorldToScreenPoint({x, y, 0});
        return At(px, static_cast<int>(s.x), static_cast<int>(s.y));
    }
    Runtime rt;
    PanelRenderer* panel = nullptr;
};

bool IsRed(const std::array<int, 4>& p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }
bool IsGreen(const std::array<int, 4>& p) { return p[0] < 40 && p[1] > 200 && p[2] < 40; }
bool IsBackground(const std::array<int, 4>& p) { return p[0] < 20 && p[1] < 20 && p[2] > 230; }

TEST_F(PanelPixelsTest, RoundedCornersAreCutAndTheOutlineRunsInsideTheEdge) {
    auto px = Draw(rt.ActiveScene());
    EXPECT_TRUE(IsRed(PanelPoint(px, 0, 0)));
    EXPECT_TRUE(IsGreen(PanelPoint(px, -0.93f, 0))) << "the outline band at the left edge";
    EXPECT_TRUE(IsRed(PanelPoint(px, -0.7f, 0))) << "inside the band";
    // The corner's arc is centred at (0.2, 0.2) with radius 0.8; (0.93, 0.93) is about 1.03 from
    // there, so it lies outside the arc though inside the 2 × 2 square.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) EXPECT_TRUE(IsBackground(PanelPoint(px, 0.93f * sx, 0.93f * sy))) << "corner cut";
    EXPECT_TRUE(IsBackground(PanelPoint(px, 1.2f, 0))) << "outside the panel";
}

TEST_F(PanelPixelsTest, ThePanelHidesWhatStandsBehindIt) {
    auto& behind = rt.ActiveScene().CreateObject("Behind").AddComponent<MeshRenderer>();
    behind.GetTransform().SetPosition({0, 0, 1});
    // The box's front face is at z = 0.95, where the line of sight through (0.93, 0.93) has spread
    // to about 1.11, still within the half width of 1.5.
    behind.GetTransform().SetLocalScale({3, 3, 0.1f});
    behind.GetMaterial().color = {1, 1, 1, 1};
    behind.GetMaterial().shader = ShaderKind::Unlit;
    auto px = Draw(rt.ActiveScene());
    EXPECT_TRUE(IsRed(PanelPoint(px, 0, 0)));
    auto corner = PanelPoint(px, 0.93f, 0.93f);
    EXPECT_GT(corner[0], 200) << "the cut corner shows the box behind";
    EXPECT_GT(corner[2], 200);
    panel->SetEnabled(false);
    px = Draw(rt.ActiveScene());
    EXPECT_FALSE(IsRed(PanelPoint(px, 0, 0))) << "a switched-off panel draws nothing";
}

}  // namespace
