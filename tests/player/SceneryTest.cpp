/*
 * Tests the track's dressing on a bare runtime, without the core managers or a player: the look
 * and parameters of speed pads, the scrolling road and the scattered pillars. Each test adds one
 * component, sets its fields and then steps the runtime, because the components do their work in
 * the frames and not when they are added. Pads and road must change a material of their own and
 * leave the shared one as it was.
 */
#include <gtest/gtest.h>

#include "engine/content/ObjectTemplate.h"
#include "engine/core/Random.h"
#include "game/player/GroundSide.h"
#include "game/player/PillarGenerator.h"
#include "tests/player/PlayerScene.h"

namespace PlayerTests {
namespace {

class SceneryTest : public ::testing::Test {
protected:
    Runtime rt;
    Scene& S() { return rt.ActiveScene(); }
};

TEST_F(SceneryTest, PadLookFollowsItsMultiplier) {
    struct Case {
        float multiplier;
        Vector4 tiling;
        Color color;
    };
    for (Case c : {Case{-2, {1, -1, 0, 0}, {1, 0, 0, 1}}, Case{1.5f, {1, 1, 0, 0}, {0, 1, 0, 1}}}) {
        GameObject& go = S().CreateObject("Pad");
        auto& renderer = go.AddComponent<MeshRenderer>();
        auto shared = PadMaterial();
        renderer.SetSharedMaterial(shared);
        auto& pad = go.AddComponent<SpeedModifier>();
        pad.ModifierRenderer = &renderer;
        // Loaded before the first step, since the pad sets up its look from the multiplier in that
        // step.
        pad.LoadParameters(R"({ "Multiplier": )" + std::to_string(c.multiplier) + " }");
        rt.Step(0.02f);
        // Read after the step: by now the renderer holds the pad's own copy, while `shared` still
        // points to the original.
        Material& m = *renderer.SharedMaterial();
        EXPECT_FLOAT_EQ(m.GetFloat("_SpeedMultiplier"), c.multiplier);
        EXPECT_EQ(m.GetVector("_Tiling"), c.tiling) << c.multiplier;
        EXPECT_EQ(m.color, c.color) << c.multiplier;
        EXPECT_EQ(shared->color, Color::White()) << "the shared pad look is left alone";
    }
}

TEST_F(SceneryTest, PadParametersRoundTripAndKeepWhatTheTextOmits) {
    GameObject& go = S().CreateObject("Pad");
    auto& pad = go.AddComponent<SpeedModifier>();
    // The saved text is compared exactly, indentation and the \"1.0\" included, so a change of
    // format fails here.
    EXPECT_EQ(pad.SaveParameters(), "{\n    \"Multiplier\": 1.0\n}");
    pad.LoadParameters("{}");
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, 1);
    // A key the pad does not know is skipped and does not stop the known one from being read.
    pad.LoadParameters(R"({"Multiplier": -2, "Colour": 3})");
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, -2);
    pad.LoadParameters("");
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, -2);
    // Both a value of the wrong type and broken text throw, and the multiplier must keep its last
    // good value of -2 after each.
    EXPECT_THROW(pad.LoadParameters(R"({"Multiplier": "fast"})"), std::exception);
    EXPECT_THROW(pad.LoadParameters("{ Multiplier"), std::exception);
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, -2);
}

TEST_F(SceneryTest, RoadScrollsItsOwnMaterial) {
    GameObject& go = S().CreateObject("Road");
    auto& renderer = go.AddComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>();
    renderer.SetSharedMaterial(shared);
    go.AddComponent<GroundSide>();
    // Ten frames of 0.1 s make one second, so the offset equals the rate.
    for (int i = 0; i < 10; ++i) rt.Step(0.1f);
    Vector2 offset = renderer.SharedMaterial()->mainTextureOffset;
    EXPECT_FLOAT_EQ(offset.x, 0);
    EXPECT_NEAR(offset.y, 0.4f, 1e-4f) << "0.4 per second, from the first frame on";
    EXPECT_EQ(shared->mainTextureOffset, Vector2(0, 0));
}

// Keeps the pillar template in a scene of its own, so it is not counted or stepped with the
// pillars made from it.
class PillarTest : public SceneryTest {
protected:
    void SetUp() override {
        GameObject& pillar = templates.CreateObject("Pillar");
        pillarTemplate = std::make_shared<ObjectTemplate>();
        pillarTemplate->SetRoot(pillar);
    }
    // Makes a fresh generator, lets one step fill it and returns how many pillars it made. `last`
    // then points to that generator's object. Seeding comes first, so equal arguments give equal
    // draws.
    size_t Scatter(float treshold, float length, uint64_t seed = 7) {
        Random::Seed(seed);
        GameObject& go = S().CreateObject("Side");
        auto& gen = go.AddComponent<PillarGenerator>();
        gen.Pillar = pillarTemplate;
        gen.treshold = treshold;
        gen.bounds = {2, 0, length};
        rt.Step(0.02f);
        last = &go;
        return static_cast<size_t>(go.GetTransform().ChildCount());
    }
    Scene templates{nullptr, "Templates", false};
    AssetPtr<ObjectTemplate> pillarTemplate;
    GameObject* last = nullptr;
};

TEST_F(PillarTest, CountFollowsLengthAndThreshold) {
    // A threshold of -1 keeps every slot, and slots sit at whole z below the length: 10.5 gives 0
    // to 10, so 11, and a length of 0 gives none. From 1 upwards no slot is kept.
    EXPECT_EQ(Scatter(-1, 10.5f), 11u) << "z = 0 to 10";
    EXPECT_EQ(Scatter(-1, 0), 0u);
    EXPECT_EQ(Scatter(-1, -3), 0u);
    EXPECT_EQ(Scatter(1, 50), 0u);
    EXPECT_EQ(Scatter(1.5f, 50), 0u);
}

TEST_F(PillarTest, PlacementStaysInsideTheStripAndRepeatsWithTheSeed) {
    size_t n = Scatter(0.5f, 40, 99);
    // Of 40 slots some must be filled and some left out, otherwise the threshold would not be
    // tested at all.
    ASSERT_GT(n, 5u);
    ASSERT_LT(n, 35u);
    std::vector<Vector3> first;
    for (Transform* t : last->GetTransform().Children()) {
        Vector3 p = t->LocalPosition(), s = t->LocalScale();
        EXPECT_LE(std::abs(p.x), 2.0f);
        EXPECT_LE(p.y, 0.0f);
        EXPECT_GE(p.y, -5.0f);
        EXPECT_EQ(p.z, std::round(p.z));
        EXPECT_GE(s.x, 3.0f);
        EXPECT_LE(s.x, 4.0f);
        // Width and depth share one random scale; the height is not scaled.
        EXPECT_EQ(s.x, s.z);
        EXPECT_EQ(s.y, 1.0f);
        first.push_back(p);
    }
    // This builds a second generator and moves `last` to it, which is why the first positions were
    // copied out above.
    ASSERT_EQ(Scatter(0.5f, 40, 99), n);
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(last->GetTransform().GetChild(static_cast<int>(i))->LocalPosition(), first[i]);
}

}  // namespace
}  // namespace PlayerTests
