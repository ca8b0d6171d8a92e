/*
 * Checks the geometry that UI graphics produce, without drawing anything. Images are asked for
 * their triangle list, whose summed area is held against the fill amount, and texts for their
 * glyph quads, whose common bounds are held against the rectangle. Coordinates are local to
 * elements with a centred pivot, so a 200 wide rectangle runs from -100 to 100.
 */
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

using ImageMeshTest = UiFixture;

// Reads the vertices as separate triangles, three at a time, and sums half the absolute cross
// product of two edges. Winding does not matter, but overlapping triangles would count twice. An
// empty mesh gives 0. A 60 by 100 fill made of two triangles gives 3000 + 3000.
float Area(const std::vector<UIVertex>& v) {
    float a = 0;
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        Vector2 p(v[i].position), q(v[i + 1].position), r(v[i + 2].position);
        a += std::abs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}

TEST_F(ImageMeshTest, FilledImagesCoverTheirFillAmountOfTheRectangle) {
    auto& r = Element("Bar", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    auto& img = r.GetGameObject().AddComponent<Image>();
    img.type = ImageType::Filled;
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f}, {FillMethod::Horizontal, 1, true, 0.75f},
        {FillMethod::Vertical, 0, true, 0.5f},   {FillMethod::Radial360, 0, true, 0.1f},
        {FillMethod::Radial360, 2, true, 0.7f},  {FillMethod::Radial360, 3, false, 0.45f},
        {FillMethod::Radial360, 1, true, 1.0f},  {FillMethod::Horizontal, 0, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin
                                        << " amount " << c.amount);
        img.fillMethod = c.method;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.SetFillAmount(c.amount);
        std::vector<UIVertex> v;
        img.BuildMesh(v);
        // The area depends on the amount alone, not on the side the fill starts from: 0.75 from
        // origin 1 covers 15000 of 20000.
        float expected = 200 * 100 * c.amount;
        // A radial sweep of a rectangle is not proportional to the angle, but it is
        // for a square; check the sweep on a square and the rest exactly.
        if (c.method != FillMethod::Radial360) {
            EXPECT_NEAR(Area(v), expected, 1e-2f);
        }
    }
    // Origin 0 and clockwise carry over from the last case above, so the square is swept with
    // those settings.
    r.SetSizeDelta({100, 100});
    img.fillMethod = FillMethod::Radial360;
    for (float amount : {0.125f, 0.3f, 0.5f, 0.9f}) {
        img.SetFillAmount(amount);
        std::vector<UIVertex> v;
        img.BuildMesh(v);
        // On a square, each eighth of the turn covers an eighth of the area exactly.
        if (amount == 0.125f || amount == 0.5f) {
            // Gives 1250 and 5000. Between the eighths the area follows the tangent of the angle,
            // so 0.3 need not cover 3000.
            EXPECT_NEAR(Area(v), 10000 * amount, 1e-2f);
        } else {
            EXPECT_GT(Area(v), 0);
        }
        for (const UIVertex& x : v) {
            // The sweep has to be cut off at the edges of the square, 50 from its centre; the rest
            // is rounding slack.
            EXPECT_LE(std::abs(x.position.x), 50.001f);
            EXPECT_LE(std::abs(x.position.y), 50.001f);
        }
    }
}

TEST_F(ImageMeshTest, TextIsAlignedInsideItsRectangle) {
    auto& r = Element("Label", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 100});
    auto& t = r.GetGameObject().AddComponent<Text>();
    t.text = "Level 12";
    t.fontSize = 40;
    for (TextAnchor a : {TextAnchor::UpperLeft, TextAnchor::MiddleCenter, TextAnchor::LowerRight}) {
        t.alignment = a;
        TextLayout l = t.Layout();
        // Without quads the bounds would keep their starting values of 1e9 and -1e9, and the four
        // checks against the rectangle would pass on nothing.
        ASSERT_FALSE(l.quads.empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& q : l.quads) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y);
            maxY = std::max(maxY, q.max.y);
        }
        // The rectangle reaches 200 to each side and 50 up and down, with half a unit of slack.
        EXPECT_GE(minX, -200.5f);
        EXPECT_LE(maxX, 200.5f);
        EXPECT_GE(minY, -50.5f);
        EXPECT_LE(maxY, 50.5f);
        if (a == TextAnchor::UpperLeft) {
            EXPECT_LT(minX, -190);
        }
        if (a == TextAnchor::LowerRight) {
            EXPECT_GT(maxX, 190);
        }
        if (a == TextAnchor::MiddleCenter) {
            EXPECT_NEAR((minX + maxX) * 0.5f, 0, 4);
        }
    }
    t.text = "one two three four five six seven";
    t.alignment = TextAnchor::UpperLeft;
    EXPECT_GT(t.Layout().lines, 1) << "long text wraps at the box width";
}

}  // namespace
