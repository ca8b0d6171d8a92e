/*
 * Draws the same scene with the 3D view at full and at reduced scale and compares the two
 * pictures. The scale belongs to the renderer, which the base fixture makes anew for each test, so
 * a changed scale does not reach the next one. The cube shows what happens to the view, and the
 * thin HUD line shows whether the interface is scaled along with it.
 */
#include <array>
#include <cstdlib>
#include <limits>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/drawing/GlFixture.h"

using namespace engine;

namespace {

// A red cube on a blue sky, and over it a HUD of one green line a pixel wide near the top.
class ViewScalePixelsTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        AddBlueSkyCamera(scene());
        GameObject& cube = scene().CreateObject("Cube");
        auto& r = cube.AddComponent<MeshRenderer>();
        r.GetMaterial().color = {1, 0, 0, 1};
        r.GetMaterial().shader = ShaderKind::Unlit;
        GameObject& canvas = scene().CreateObject("HUD");
        canvas.AddComponent<Canvas>().referenceResolution = {static_cast<float>(W), static_cast<float>(H)};
        GameObject& line = scene().CreateObject("Line", &canvas.GetTransform());
        auto& rect = line.AddComponent<RectTransform>();
        rect.sizeDelta = {1, static_cast<float>(H) / 8};
        // Half a unit right of the middle puts the line from x = 48 to 49, around the pixel centre
        // 48.5. Centred on 48 it would straddle two columns.
        rect.anchoredPosition = {0.5f, static_cast<float>(H) * 0.35f};  // covers one column's pixel centres
        line.AddComponent<Image>().color = {0, 1, 0, 1};
        rt.Step(1.0f / 60);
    }
    Scene& scene() { return rt.ActiveScene(); }
    // How many pixels of the row through the line are green, fully and in part.
    std::array<int, 2> GreenInLineRow(const std::vector<uint8_t>& px) {
        const int y = H / 2 + static_cast<int>(static_cast<float>(H) * 0.35f);
        std::array<int, 2> n{0, 0};
        for (int x = 0; x < W; ++x) {
            int g = At(px, x, y)[1];
            if (g > 230) ++n[0];
            else if (g > 20) ++n[1];
        }
        return n;
    }
    Runtime rt;
};

int PixelsApart(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    // A pixel counts once, however many of its channels differ, and alpha is left out. Both
    // pictures must be the same size, since `a` sets the range for both.
    for (size_t i = 0; i + 3 < a.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > 40) {
                ++n;
                break;
            }
    return n;
}

TEST_F(ViewScalePixelsTest, AtHalfSizeTheViewShowsTheSameSceneSoftenedOnlyAtItsEdges) {
    auto full = Draw(scene());
    renderer->SetViewScale(0.5f);
    auto half = Draw(scene());
    EXPECT_EQ(At(half, W / 2, H / 2)[0], 255) << "the cube fills the centre";
    EXPECT_EQ(At(half, 2, 2)[2], 255) << "the sky in the corner";
    EXPECT_GT(PixelsApart(full, half), 0) << "drawn smaller and stretched, the cube's edges soften";
    // The limit is 96 × 160 / 30 = 512 pixels. The cube's outline is about 4 × 31 = 124 long,
    // which leaves room for a soft band a few pixels wide.
    EXPECT_LT(PixelsApart(full, half), W * H / 30) << "only at the cube's edges";
}

TEST_F(ViewScalePixelsTest, TheHudKeepsItsFullSizeWhileTheViewIsSmaller) {
    EXPECT_EQ(GreenInLineRow(Draw(scene())), (std::array<int, 2>{1, 0}));
    renderer->SetViewScale(0.5f);
    EXPECT_EQ(GreenInLineRow(Draw(scene())), (std::array<int, 2>{1, 0})) << "one sharp column, not a blur";
}

TEST_F(ViewScalePixelsTest, BackAtFullSizeThePictureIsTheOneDrawnBefore) {
    auto before = Draw(scene());
    renderer->SetViewScale(0.6f);
    // A frame has to be drawn at the smaller scale, so that anything it leaves behind in the
    // renderer would show in the exact comparison below.
    Draw(scene());
    renderer->SetViewScale(1.0f);
    EXPECT_EQ(Draw(scene()), before);
}

TEST_F(ViewScalePixelsTest, ASharePastEitherEndIsBroughtIntoRange) {
    renderer->SetViewScale(0.0f);
    EXPECT_EQ(renderer->ViewScale(), 0.1f);
    EXPECT_EQ(At(Draw(scene()), W / 2, H / 2)[0], 255) << "a tenth of the size still shows the cube";
    renderer->SetViewScale(7.0f);
    EXPECT_EQ(renderer->ViewScale(), 1.0f);
    // Comparisons with NaN are false, so a NaN needs its own check: it must not come out as the
    // scale.
    renderer->SetViewScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(renderer->ViewScale(), 1.0f);
}

}  // namespace
