/*
 * Checks where UI rectangles land, in screen pixels with y growing upward, on a 720×1280 reference
 * canvas. Elements are built under the fixture's canvas from anchors, pivot, offset and size, then
 * read back through their transforms. After a change of screen size the tests run the layout
 * before reading positions again, while moves made through an element's own setters are read back
 * directly.
 */
#include "engine/ui/Canvas.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

using RectTransformTest = UiFixture;

struct AnchorCase {
    const char* what;
    // Anchors and pivot are fractions, of the parent and of the element itself; anchored and
    // sizeDelta are in canvas units. The size is the span between the anchors plus sizeDelta, so a
    // negative sizeDelta insets a stretched element.
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    Vector2 expectPivotPixel;  // where the pivot lands on a 720×1280 screen
    Vector2 expectSize;
};

TEST_F(RectTransformTest, AnchoredPositionPlacesThePivotInTheParentRectangle) {
    // The pivot lands at its own fraction of the anchor span, plus the offset. In the last row the
    // span is 360 wide, so x is 0.25 * 360 + 10 = 100, and the height is 1280 - 200 = 1080.
    const AnchorCase cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {360, 640}, {100, 50}},
        {"top left corner, offset down", {0, 1}, {0, 1}, {0.5f, 0.5f}, {95, -95}, {80, 80}, {95, 1185}, {80, 80}},
        {"top right, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100}, {710, 1260}, {200, 100}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-40, 100}, {360, 1250}, {680, 100}},
        {"stretched over everything", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {360, 640}, {720, 1280}},
        {"bottom centre, pivot at its bottom", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 160}, {420, 130}, {360, 160}, {420, 130}},
        {"left half, pivot off centre", {0, 0}, {0.5f, 1}, {0.25f, 0.5f}, {10, 0}, {0, -200}, {100, 640}, {360, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& r = Element("e", canvas->GetTransform(), c.anchorMin, c.anchorMax, c.anchored, c.sizeDelta, c.pivot);
        Vector3 p = r.GetTransform().Position();
        EXPECT_NEAR(p.x, c.expectPivotPixel.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expectPivotPixel.y, 1e-3f);
        EXPECT_NEAR(r.Size().x, c.expectSize.x, 1e-3f);
        EXPECT_NEAR(r.Size().y, c.expectSize.y, 1e-3f);
        // Compared exactly, unlike the lines above: placing the element must leave the offset it
        // was given untouched.
        EXPECT_EQ(r.AnchoredPosition(), c.anchored);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentAndTheCanvasScalesWithTheScreen) {
    auto& panel = Element("panel", canvas->GetTransform(), {0, 1}, {0, 1}, {150, -300}, {200, 100});
    auto& child = Element("child", panel.GetTransform(), {1, 0}, {1, 0}, {0, 0}, {10, 10});
    // The child's anchor is the panel's bottom right corner: (150 + 100, 980 - 50).
    EXPECT_NEAR(child.GetTransform().Position().x, 250, 1e-3f);
    EXPECT_NEAR(child.GetTransform().Position().y, 930, 1e-3f);

    Screen::SetSize(360, 640);  // half the reference: everything in pixels halves
    UISystem::Layout(scene());
    EXPECT_NEAR(child.GetTransform().Position().x, 125, 1e-3f);
    EXPECT_NEAR(child.GetTransform().Position().y, 465, 1e-3f);
    // The 10-unit child is now 5 pixels wide around x = 125, so its left edge is at 122.5: 124 is
    // inside and 122 outside.
    EXPECT_TRUE(child.ContainsScreenPoint({124, 464}));
    EXPECT_FALSE(child.ContainsScreenPoint({122, 464}));
}

// An expanding canvas keeps the whole reference rectangle on any screen: the smaller of the two ratios decides,
// so a control at the bottom of a portrait layout stays on a landscape screen, and the canvas grows the other way.
TEST_F(RectTransformTest, AnExpandingCanvasKeepsTheReferenceRectangleOnAnyScreen) {
    Canvas& fit = *canvas->GetComponent<Canvas>();
    fit.screenMatchMode = ScreenMatchMode::Expand;
    struct Shape {
        int w, h;
        float scale;
        Vector2 size;
    };
    // For 1280×720 the ratios are 1.78 and 0.5625; the smaller is the scale, and the width becomes
    // 1280 / 0.5625 = 2275.56 units.
    const Shape shapes[] = {{720, 1280, 1, {720, 1280}},       {360, 640, 0.5f, {720, 1280}},
                            {360, 760, 0.5f, {720, 1520}},     {1280, 720, 0.5625f, {2275.56f, 1280}},
                            {2400, 1080, 0.84375f, {2844.44f, 1280}}, {1280, 400, 0.3125f, {4096, 1280}}};
    auto& bottom = Element("bottom", canvas->GetTransform(), {0.5f, 0}, {0.5f, 0}, {0, 60}, {400, 100});
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Screen::SetSize(s.w, s.h);
        UISystem::Layout(scene());
        EXPECT_NEAR(fit.ScaleFactor(), s.scale, 1e-4f);
        EXPECT_NEAR(fit.CanvasSize().x, s.size.x, 0.05f);
        EXPECT_NEAR(fit.CanvasSize().y, s.size.y, 0.05f);
        EXPECT_NEAR(bottom.GetTransform().Position().y, 60 * s.scale, 1e-3f) << "as far above the bottom edge";
    }
    Screen::SetSize(1280, 720);
    fit.screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // The blend multiplies rather than averages: the square root of 1.7778 * 0.5625 is 1, where a
    // plain mean would give 1.17.
    EXPECT_NEAR(fit.ScaleFactor(), 1, 1e-4f) << "the blend of 1.78 and 0.56";
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    auto& r = Element("e", canvas->GetTransform(), {0, 1}, {0, 1}, {95, -95}, {80, 80});
    // From (95, 1185) to (160, 1070). Measured from the top left anchor at (0, 1280), that is an
    // offset of (160, -210).
    r.GetTransform().SetPosition(r.GetTransform().Position() + Vector3(65, -115, 0));
    EXPECT_NEAR(r.AnchoredPosition().x, 160, 1e-3f);
    EXPECT_NEAR(r.AnchoredPosition().y, -210, 1e-3f);
    r.SetAnchoredPosition({95, -95});
    EXPECT_NEAR(r.GetTransform().Position().y, 1185, 1e-3f);
}

}  // namespace
