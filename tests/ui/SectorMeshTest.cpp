#include <cmath>

#include "engine/ui/Sector.h"
#include "tests/ui/UiFixture.h"

using namespace engine;

namespace {

using SectorMeshTest = UiFixture;

float Degrees(const Vector2& p) {
    float a = std::atan2(p.y, p.x) * 180 / 3.14159265f;
    return a < 0 ? a + 360 : a;
}

// A wheel's slice: every corner of its triangles lies between its two angles, none
// nearer the centre than the ring's inside, and the pixel stage is told the
// circle (a rounded square whose corner radius is the whole radius) to cut them at.
TEST_F(SectorMeshTest, ASliceLiesBetweenItsAnglesAndIsCutAtTheRadius) {
    auto& r = Element("Slice", canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 200});
    auto& slice = r.GetGameObject().AddComponent<Sector>();
    struct Case {
        float start, sweep, inner;
    };
    for (Case c : {Case{67.5f, 45, 0}, Case{10, 100, 0.5f}, Case{200, 30, 0.9f}}) {
        SCOPED_TRACE(testing::Message() << c.start << " + " << c.sweep << ", inner " << c.inner);
        slice.startAngle = c.start;
        slice.sweepAngle = c.sweep;
        slice.innerRadius = c.inner;
        std::vector<UIVertex> v;
        slice.BuildMesh(v);
        ASSERT_FALSE(v.empty());
        ASSERT_EQ(v.size() % 3, 0u);
        for (const UIVertex& p : v) {
            float length = glm::length(p.local);
            EXPECT_GE(length, c.inner * 100 - 1e-3f) << "the radius is half the shorter side";
            EXPECT_EQ(p.shape, Vector4(100, 100, 100, 0));
            if (length < 1e-3f) continue;
            EXPECT_GE(Degrees(p.local), c.start - 1e-2f);
            EXPECT_LE(Degrees(p.local), c.start + c.sweep + 1e-2f);
        }
    }
    slice.sweepAngle = 0;
    std::vector<UIVertex> none;
    slice.BuildMesh(none);
    EXPECT_TRUE(none.empty()) << "no sweep, nothing drawn";
}

}  // namespace
