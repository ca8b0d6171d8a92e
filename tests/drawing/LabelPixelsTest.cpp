#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/drawing/GlFixture.h"

using namespace engine;

namespace {

// A camera at the origin looking along +z at a blue sky, and one red label ahead of it.
class LabelPixelsTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        InstallSubsystems(rt);
        scene().CreateObject("Camera").AddComponent<Camera>().backgroundColor = {0, 0, 1, 1};
    }
    Scene& scene() { return rt.ActiveScene(); }
    TextMesh& Label(float distance) {
        GameObject& go = scene().CreateObject("Label");
        go.GetTransform().SetPosition({0, 0, distance});
        auto& t = go.AddComponent<TextMesh>();
        t.text = "8";
        t.size = distance * 0.3f;  // the same size on screen at any distance
        t.color = {1, 0, 0, 1};
        t.shadowColor = {0, 0, 0, 0};
        return t;
    }
    // The reddest pixel of the frame.
    int MostRed() {
        auto px = Draw(scene());
        int red = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) red = std::max(red, At(px, x, y)[0]);
        return red;
    }
    // How many pixels of the frame are mostly red.
    int RedPixels() {
        auto px = Draw(scene());
        int count = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) count += At(px, x, y)[0] > 128 ? 1 : 0;
        return count;
    }
    Runtime rt;
};

TEST_F(LabelPixelsTest, LabelsFadeBeyondTheirReadableDistance) {
    struct Case {
        float distance;
        int minRed, maxRed;
    };
    // Fading from 10 to 20 units in front of the camera.
    const Case cases[] = {
        {6, 240, 255},   // near: fully drawn
        {10, 240, 255},  // at the start of the fade still fully drawn
        {15, 100, 160},  // half way: half seen
        {19.5f, 1, 30},  // nearly gone
        {20, 0, 0},      // at the end of the fade gone
        {40, 0, 0},      // far off: gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "label " << c.distance << " units ahead");
        TextMesh& label = Label(c.distance);
        label.fadeStart = 10;
        label.fadeEnd = 20;
        int red = MostRed();
        EXPECT_GE(red, c.minRed);
        EXPECT_LE(red, c.maxRed);
        scene().Destroy(label.GetGameObject());
        rt.Step(1.0f / 60);
    }
}

TEST_F(LabelPixelsTest, WithoutAFadeALabelShowsAtAnyDistance) {
    Label(40);
    EXPECT_GE(MostRed(), 240);
}

// A label keeps its laid-out glyphs between frames; a hit point counting
// down, a new text or size must still show at once, on the very next frame.
TEST_F(LabelPixelsTest, ALabelShowsItsNewTextOnTheNextFrame) {
    TextMesh& label = Label(6);
    label.text = "1";
    int one = RedPixels();
    EXPECT_EQ(RedPixels(), one) << "the same text draws the same";
    label.text = "888";
    int three = RedPixels();
    EXPECT_GT(three, one * 2) << "three wide digits cover more than one thin one";
    label.size *= 0.5f;
    int smaller = RedPixels();
    EXPECT_LT(smaller, three / 2) << "half the line height, about a quarter of the pixels";
    label.text = "1";
    label.size *= 2;
    EXPECT_EQ(RedPixels(), one) << "back to the first text and size";
}

TEST_F(LabelPixelsTest, TheHudCoversWorldLabels) {
    Label(5);
    GameObject& canvas = scene().CreateObject("HUD");
    canvas.AddComponent<Canvas>().referenceResolution = {static_cast<float>(W), static_cast<float>(H)};
    GameObject& badge = scene().CreateObject("Badge", &canvas.GetTransform());
    auto& rect = badge.AddComponent<RectTransform>();
    rect.sizeDelta = {static_cast<float>(W) / 2, static_cast<float>(H) / 8};
    badge.AddComponent<Image>().color = {0, 1, 0, 1};
    rt.Step(1.0f / 60);
    auto px = Draw(scene());
    auto centre = At(px, W / 2, H / 2);
    EXPECT_TRUE(centre[0] < 20 && centre[1] > 230) << "the badge, not the label behind it, shows in the middle";
    int red = 0;
    for (int y = 0; y < H; ++y) red = std::max(red, At(px, W / 2, y)[0]);
    EXPECT_GE(red, 240) << "the label shows where the badge does not cover it";
}

}  // namespace
