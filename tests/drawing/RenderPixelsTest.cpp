/*
 * Renders small scenes of cubes offscreen and judges them by the colour of a few pixels and by the
 * renderer's count of drawn objects. A shared fixture supplies the camera, the light and unlit
 * cubes; two parameterised suites build on it, one for how picture and fog change a mesh's colour,
 * the other for when a mesh lost in fog is left out. Fog settings are global and the fixture's
 * setup resets them, so a test sets its own afterwards and before it draws.
 */
#include <array>
#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "tests/drawing/GlFixture.h"

using namespace engine;

namespace {

class RenderPixelsTest : public GlFixture {
protected:
    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        AddBlueSkyCamera(scene());
        GameObject& sun = scene().CreateObject("Sun");
        sun.AddComponent<Light>();
        // The light shines along +z, the way the camera looks, so it falls on the cube faces that
        // the camera sees.
        sun.GetTransform().SetRotation(LookRotation({0, 0, 1}));
    }
    Scene& scene() { return rt.ActiveScene(); }
    MeshRenderer& Cube(const Color& c, const Vector3& at) {
        GameObject& go = scene().CreateObject("Cube");
        go.GetTransform().SetPosition(at);
        auto& r = go.AddComponent<MeshRenderer>();
        r.GetMaterial().color = c;
        // Unlit, so that a pixel shows the material's colour itself and can be compared with plain
        // numbers; the lighting test switches this back on for its own cube.
        r.GetMaterial().shader = ShaderKind::Unlit;
        return r;
    }
    // Outlives TearDown, which frees the renderer and target first, so the scene is still there
    // while they go.
    Runtime rt;
};

bool IsRed(const std::array<int, 4>& p) { return p[0] > 200 && p[1] < 40 && p[2] < 40; }
bool IsBackground(const std::array<int, 4>& p) { return p[0] < 20 && p[1] < 20 && p[2] > 230; }

TEST_F(RenderPixelsTest, RedCubeInFrontOfTheCameraFillsTheCentre) {
    Cube({1, 0, 0, 1}, {0, 0, 0});
    auto px = Draw(scene());
    EXPECT_TRUE(IsRed(At(px, W / 2, H / 2)));
    // The cube's front face is about 31 pixels wide around (48, 80), so (2, 2) is well clear of
    // it.
    EXPECT_TRUE(IsBackground(At(px, 2, 2))) << "corners show the camera background";
}

TEST_F(RenderPixelsTest, HiddenOrDisabledObjectsDrawNothing) {
    MeshRenderer& hidden = Cube({1, 0, 0, 1}, {0, 0, 0});
    hidden.GetGameObject().SetActive(false);
    // Stands behind the first cube, in another colour, so the centre fails the background check if
    // either switch, the object's or the component's, is ignored.
    MeshRenderer& off = Cube({0, 1, 0, 1}, {0, 0, 1});
    off.SetEnabled(false);
    auto px = Draw(scene());
    EXPECT_TRUE(IsBackground(At(px, W / 2, H / 2)));
}

TEST_F(RenderPixelsTest, NearerObjectHidesFartherOneAndLightingShadesTheFaces) {
    // This cube's front face is at z = 1.5 and the red one's at z = -0.5; both cover the centre,
    // so depth decides.
    Cube({0, 1, 0, 1}, {0, 0, 2});
    MeshRenderer& front = Cube({1, 0, 0, 1}, {0, 0, 0});
    auto px = Draw(scene());
    EXPECT_TRUE(IsRed(At(px, W / 2, H / 2)));
    // Lit, the face turned toward the light is brighter than the ambient-only colour.
    front.GetMaterial().shader = ShaderKind::Lit;
    // Unlit, this grey would give about 128, so a higher value means that light was added to the
    // front face.
    front.GetMaterial().color = {0.5f, 0.5f, 0.5f, 1};
    auto lit = Draw(scene());
    EXPECT_GT(At(lit, W / 2, H / 2)[0], 128);
}

TEST_F(RenderPixelsTest, SecondMaterialSlotPaintsOverTheFirst) {
    MeshRenderer& r = Cube({1, 0, 0, 1}, {0, 0, 0});
    auto second = std::make_shared<Material>();
    second->color = {0, 1, 0, 1};
    second->shader = ShaderKind::Unlit;
    // `auto` makes a copy, so the added slot counts only once the list is handed back through
    // SetMaterials.
    auto list = r.SharedMaterials();
    list.push_back(second);
    r.SetMaterials(list);
    auto px = Draw(scene());
    auto c = At(px, W / 2, H / 2);
    EXPECT_GT(c[1], 200);
    EXPECT_LT(c[0], 40);
}


TEST_F(RenderPixelsTest, SecondMaterialSlotPaintsOverTheFirstOnEveryOneOfManyObjects) {
    // Many two-coat bodies in one batch, as the cards on a level: each one's second coat shows, whatever the sort.
    const int cols = 8, rows = 6;
    for (int i = 0; i < cols; ++i)
        for (int j = 0; j < rows; ++j) {
            // Centres run from -2.1 to 2.1 across and from -1.5 to 1.5 up, 0.6 apart; at a width
            // of 0.3 the cubes leave gaps and cannot hide a neighbour's missing coat.
            MeshRenderer& r = Cube({1, 0, 0, 1}, {-2.1f + 0.6f * static_cast<float>(i), -1.5f + 0.6f * static_cast<float>(j), 0});
            r.GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
            // A new material for each cube, so the batch holds 48 different second coats and not
            // one shared one.
            auto second = std::make_shared<Material>();
            second->color = {0, 1, 0, 1};
            second->shader = ShaderKind::Unlit;
            auto list = r.SharedMaterials();
            list.push_back(second);
            r.SetMaterials(list);
        }
    auto px = Draw(scene());
    int red = 0, green = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto c = At(px, x, y);
            if (IsRed(c)) ++red;
            if (c[1] > 200 && c[0] < 40) ++green;
        }
    EXPECT_GT(green, 0);
    EXPECT_EQ(red, 0) << "no first coat shows through";
}

}  // namespace

// Meshes are drawn by one of four shader variants (with or without a picture, with or without fog):
// each must end at the colour the one full shader gave.
struct CoatCase {
    // Becomes part of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    const char* name;
    const char* story;
    bool fog;
    float fogStart, fogEnd;
    const char* picture;
    std::array<int, 3> expected;  // -1: darker than the plain colour
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// CoatCase.
void PrintTo(const CoatCase& c, std::ostream* os) { *os << c.story; }

class MeshCoatTest : public RenderPixelsTest, public ::testing::WithParamInterface<CoatCase> {};

TEST_P(MeshCoatTest, CentrePixelShowsTheCoat) {
    const CoatCase& c = GetParam();
    // The cube's front face is 4.5 units from the camera: a fog from 40 to 120 has not begun
    // there, and one from 1 to 3 has already ended.
    RenderSettings::Get().fog = c.fog;
    RenderSettings::Get().fogStartDistance = c.fogStart;
    RenderSettings::Get().fogEndDistance = c.fogEnd;
    RenderSettings::Get().fogColor = {1, 0, 1, 1};
    MeshRenderer& r = Cube({0.2f, 0.6f, 0.4f, 1}, {0, 0, 0});
    r.GetMaterial().mainTexture = c.picture;
    auto px = At(Draw(scene()), W / 2, H / 2);
    for (int k = 0; k < 3; ++k) {
        // The first entry alone picks the kind of check for all three channels, so -1 must not be
        // mixed with real values.
        if (c.expected[0] < 0) {
            // The plain coat in bytes: 0.2, 0.6 and 0.4 times 255. A picture must darken each
            // channel by more than 8, well beyond rounding.
            int plain = std::array<int, 3>{51, 153, 102}[static_cast<size_t>(k)];
            EXPECT_LT(px[static_cast<size_t>(k)], plain - 8) << c.story << ", channel " << k;
        } else {
            EXPECT_NEAR(px[static_cast<size_t>(k)], c.expected[static_cast<size_t>(k)], 1) << c.story << ", channel " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, MeshCoatTest,
    ::testing::Values(CoatCase{"Plain", "a plain coat shows its colour", false, 40, 120, "", {51, 153, 102}},
                      CoatCase{"NearInFog", "near, inside the fog's start, the colour is untouched", true, 40, 120, "", {51, 153, 102}},
                      CoatCase{"PastTheFog", "past the fog's end only the fog colour is left", true, 1, 3, "", {255, 0, 255}},
                      CoatCase{"FogOff", "fog off: even far objects keep their colour", false, 1, 3, "", {51, 153, 102}},
                      CoatCase{"Picture", "a picture darkens the colour where it is grey", false, 40, 120, "Pictures/Road", {-1, -1, -1}},
                      CoatCase{"PicturePastTheFog", "a picture past the fog's end is fog too", true, 1, 3, "Pictures/Road", {255, 0, 255}}),
    [](const ::testing::TestParamInfo<CoatCase>& info) { return std::string(info.param.name); });

TEST_F(RenderPixelsTest, EachFrameStartsWithCleanDepthSoAnObjectThatLeftHidesNothing) {
    MeshRenderer& front = Cube({0, 1, 0, 1}, {0, 0, -2});
    Cube({1, 0, 0, 1}, {0, 0, 2});
    // Leaves the green face's depth, 2.5 units away, in the target. If the next frame kept it, the
    // red face at 6.5 would fail the depth test and the centre would not be red.
    Draw(scene());
    front.GetGameObject().SetActive(false);
    EXPECT_TRUE(IsRed(At(Draw(scene()), W / 2, H / 2)));
}

// Past the fog's end a mesh is the fog colour through and through; on a background of that colour
// it shows nothing, so it is not drawn at all. The unit cube's nearest face is 4.5 from the camera.
struct FogCullCase {
    const char* name;
    const char* story;
    bool fog;
    float fogEnd;
    Color fogColor;
    // Whether the mesh is expected to count as a drawn object; the sky stays blue in each case, so
    // this turns on the fog colour as well as the distance.
    bool drawn;
};

void PrintTo(const FogCullCase& c, std::ostream* os) { *os << c.story; }

class FogCullTest : public RenderPixelsTest, public ::testing::WithParamInterface<FogCullCase> {};

TEST_P(FogCullTest, AMeshFullyInTheFogIsLeftOutOnlyWhereItWouldShowNothing) {
    const FogCullCase& c = GetParam();
    RenderSettings::Get().fog = c.fog;
    RenderSettings::Get().fogStartDistance = 1;
    RenderSettings::Get().fogEndDistance = c.fogEnd;
    RenderSettings::Get().fogColor = c.fogColor;
    Cube({1, 0, 0, 1}, {0, 0, 0});
    auto px = At(Draw(scene()), W / 2, H / 2);
    EXPECT_EQ(renderer->Stats().objects, c.drawn ? 1 : 0) << c.story;
    // Picks out meshes drawn although wholly past the fog's end. In the table that is the yellow
    // fog, hence full red and no blue below.
    if (c.drawn && c.fog && c.fogEnd < 4.5f) {
        EXPECT_NEAR(px[0], 255, 1) << "its silhouette is the fog colour";
        EXPECT_NEAR(px[2], 0, 1) << "its silhouette is the fog colour";
    }
    if (!c.drawn) {
        EXPECT_TRUE(IsBackground(px)) << c.story;
    }
}

// The ends 4.49 and 4.5 lie just either side of the rule: a nearest face exactly at the fog's end
// is still drawn.
INSTANTIATE_TEST_SUITE_P(
    Distances, FogCullTest,
    ::testing::Values(
        FogCullCase{"JustPastTheEnd", "the whole cube lies past the fog's end, fog as blue as the sky", true, 4.49f, {0, 0, 1, 1}, false},
        FogCullCase{"TouchingTheEnd", "its nearest face reaches the fog's end: drawn", true, 4.5f, {0, 0, 1, 1}, true},
        FogCullCase{"InsideTheFog", "well inside the fog: drawn", true, 40, {0, 0, 1, 1}, true},
        FogCullCase{"OtherSkyColour", "past the end, but the fog is yellow on a blue sky: its silhouette shows", true, 4.49f, {1, 1, 0, 1}, true},
        FogCullCase{"FogOff", "fog off: even far objects are drawn", false, 4.49f, {0, 0, 1, 1}, true}),
    [](const ::testing::TestParamInfo<FogCullCase>& info) { return std::string(info.param.name); });

TEST_F(RenderPixelsTest, ASecondCameraDrawsOverTheFirstSoItsFoggedMeshesStay) {
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogStartDistance = 1;
    RenderSettings::Get().fogEndDistance = 4.49f;
    RenderSettings::Get().fogColor = {0, 0, 1, 1};
    GameObject& second = scene().CreateObject("SecondCamera");
    Camera& cam = second.AddComponent<Camera>();
    cam.backgroundColor = {0, 0, 1, 1};
    // Puts this camera's pass after the first one's, over the same view.
    cam.depth = 1;
    second.GetTransform().SetPosition({0, 0, -5});
    Cube({1, 0, 0, 1}, {0, 0, 0});
    GameObject& nearCube = scene().CreateObject("NearCube");
    // Its front face is 0.45 from both cameras, well inside the fog's end, so each pass draws it.
    // It also leaves something other than fog blue in the picture that the second camera draws
    // over.
    nearCube.GetTransform().SetPosition({0, 0, -4.5f});
    nearCube.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
    nearCube.AddComponent<MeshRenderer>();
    Draw(scene());
    // The first camera leaves the far cube out; the second, whose background is the first's picture, does not.
    EXPECT_EQ(renderer->Stats().objects, 1 + 2);
}
