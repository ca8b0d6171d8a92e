/*
 * Tests the state behind the drawing without drawing anything: materials, the list of live
 * renderers, particle systems, animators, sound decoding, text fitting and the font atlas.
 * RenderModelTest installs the engine's subsystems, and its Frames steps them at 60 frames a
 * second, so the frame counts in the tests stand for times: 30 frames are half a second. The text
 * tests at the end need no runtime and work on fonts directly.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Font.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/TextMesh.h"

using namespace engine;

namespace {

class RenderModelTest : public ::testing::Test {
protected:
    void SetUp() override { InstallSubsystems(rt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(1.0f / 60.0f);
    }
    Scene& scene() { return rt.ActiveScene(); }
    Runtime rt;
};

TEST_F(RenderModelTest, OwnMaterialCopiesLeaveTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>();
    shared->color = {1, 0, 0, 1};
    auto& a = scene().CreateObject("a").AddComponent<MeshRenderer>();
    auto& b = scene().CreateObject("b").AddComponent<MeshRenderer>();
    a.materials = {shared};
    b.materials = {shared};
    // The first call makes the renderer's own copy and puts it in place of the shared one; later
    // calls return the same copy, so the reference stays good.
    Material& own = a.GetMaterial();
    own.SetColor("_Color", {1, 1, 1, 1});
    own.SetTextureOffset("_MainTex", {0, 0.4f});
    EXPECT_EQ(&own, &a.GetMaterial()) << "the copy is made once";
    EXPECT_EQ(shared->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(b.SharedMaterial(), shared.get());
    // A copied object gets a copy of its own when it asks.
    GameObject& clone = scene().Instantiate(a.GetGameObject());
    auto* c = clone.GetComponent<MeshRenderer>();
    // The clone starts with the look of a's copy, including the 0.4 offset, but must not share the
    // object, or changing one would change both.
    EXPECT_NE(&c->GetMaterial(), &a.GetMaterial());
    EXPECT_EQ(c->GetMaterial().mainTextureOffset, (Vector2{0, 0.4f}));
}

// The renderers the drawing walks: a crate hidden or broken mid-list leaves it at
// once, the rest keep their order, and one shown again or copied joins at the end.
TEST_F(RenderModelTest, RenderersLeavingMidListLeaveTheOthersDrawnInOrder) {
    std::vector<MeshRenderer*> crates;
    for (int i = 0; i < 6; ++i)
        crates.push_back(&scene().CreateObject("crate " + std::to_string(i)).AddComponent<MeshRenderer>());
    // The list is shared by all scenes, so only this scene's renderers are picked out. Names are
    // compared because they show the order as well as the members.
    auto drawn = [&] {
        std::vector<std::string> names;
        for (MeshRenderer* r : LiveList<MeshRenderer>::Items())
            if (&r->GetScene() == &scene()) names.push_back(r->GetGameObject().Name());
        return names;
    };
    crates[2]->GetGameObject().SetActive(false);
    scene().Destroy(crates[4]->GetGameObject());
    // Destroyed objects are gone after the next step, so a frame is run before the list is read.
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"crate 0", "crate 1", "crate 3", "crate 5"}));

    crates[2]->GetGameObject().SetActive(true);
    GameObject& copy = scene().Instantiate(crates[0]->GetGameObject());
    copy.SetName("copy of crate 0");
    // No frame is needed for joining. Crate 2 does not get its old place back but goes behind
    // crate 5, and the copy, made later, goes behind it.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"crate 0", "crate 1", "crate 3", "crate 5", "crate 2",
                                                 "copy of crate 0"}));

    // The copy leaves on its own; its original stays.
    scene().Destroy(copy);
    crates[1]->GetGameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"crate 0", "crate 3", "crate 5", "crate 2"}));
}

TEST_F(RenderModelTest, MaterialPropertiesAreReadBackAndMissingOnesAreErrors) {
    Material m;
    m.SetFloat("_SpeedMultiplier", -2);
    m.SetVector("_Tiling", {1, -1, 0, 0});
    m.SetColor("_Positive_Color", {0, 1, 0, 1});
    EXPECT_EQ(m.GetFloat("_SpeedMultiplier"), -2);
    EXPECT_EQ(m.GetVector("_Tiling"), (Vector4{1, -1, 0, 0}));
    // \"_Color\" and the color field are the same value, as the next check shows.
    m.SetColor("_Color", m.GetColor("_Positive_Color"));
    EXPECT_EQ(m.color, (Color{0, 1, 0, 1}));
    // A property that was never set throws and does not return some default colour, so a misspelt
    // name is noticed.
    EXPECT_THROW(m.GetColor("_Negative_Color"), std::out_of_range);
    EXPECT_FALSE(m.HasProperty("_Negative_Color"));
}

TEST_F(RenderModelTest, BurstsEmitOnceAndParticlesDieAtTheEndOfTheirLife) {
    GameObject& go = scene().CreateObject("fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.bursts = {ParticleBurst{0, 30}, ParticleBurst{0.5f, 20}};
    ps.startLifetime = 1;
    // Without randomness every particle lives exactly 1 s, which the counts below depend on.
    ps.randomness = 0;
    ps.duration = 3;
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 30);
    Frames(30);  // 0.52 s: the second burst
    EXPECT_EQ(ps.ParticleCount(), 50);
    // 66 frames, 1.1 s in all: the 30 from time 0 have passed their 1 s, while the 20 from 0.5 s
    // live until 1.5 s.
    Frames(35);  // past the first burst's lifetime
    EXPECT_EQ(ps.ParticleCount(), 20);
    // Now at 2.1 s, with every particle dead but the 3 s cycle not over. The last 60 frames bring
    // it to 3.1 s.
    Frames(60);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_TRUE(ps.IsPlaying()) << "still inside its 3 s cycle";
    Frames(60);
    EXPECT_FALSE(ps.IsAlive()) << "after its cycle, with no particle left";
}

// A system that has burnt out is stepped no more until it has work again: played
// again, given particles by hand, or switched off and on while playing.
TEST_F(RenderModelTest, ABurntOutSystemBurstsAgainWhenPlayedOrGivenParticles) {
    GameObject& go = scene().CreateObject("fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.bursts = {ParticleBurst{0, 5}};
    ps.startLifetime = 0.25f;
    ps.randomness = 0;
    ps.duration = 0.1f;
    ps.Play();
    // Half a second is more than the 0.1 s cycle and the 0.25 s lifetime together, so the system
    // has nothing left to do.
    Frames(30);
    ASSERT_FALSE(ps.IsAlive()) << "its cycle is over and its particles are gone";
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 5) << "played again, it bursts again";
    Frames(30);
    ASSERT_FALSE(ps.IsAlive());
    // No Play here: the particles alone must get the system stepped again, or the three would stay
    // for good.
    ps.Emit(3);
    Frames(30);
    EXPECT_EQ(ps.ParticleCount(), 0) << "particles given by hand still age and die";
    // A looping system does not end by itself, so if it is no longer alive below, switching it off
    // is what stopped it.
    ps.looping = true;
    ps.Play();
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_FALSE(ps.IsAlive()) << "switching off stops it";
    ps.Play();
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 5) << "switched on and played, it bursts";
}

TEST_F(RenderModelTest, SteadyEmissionFollowsTheRateAndGravityPullsDown) {
    GameObject& go = scene().CreateObject("fx");
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.bursts.clear();
    ps.rateOverTime = 60;
    ps.looping = true;
    // Particles live far longer than the test and the limit is far above 60, so neither can lower
    // the count: 60 a second for one second is 60.
    ps.startLifetime = 10;
    // With no starting speed, all velocity comes from gravity. At 9.81 a speed of 9 takes about
    // 0.92 s of falling, so the front particle is one of the earliest.
    ps.startSpeed = 0;
    ps.gravityModifier = 1;
    ps.maxParticles = 1000;
    ps.PlayFeedback();
    Frames(60);
    EXPECT_NEAR(ps.ParticleCount(), 60, 1);
    EXPECT_LT(ps.Particles().front().velocity.y, -9);
    ps.Stop();
    Frames(5);
    EXPECT_NEAR(ps.ParticleCount(), 60, 1) << "stopping ends emission, not the living particles";
}

TEST_F(RenderModelTest, AnimatorTriggersSwitchStatesAndAreUsedUp) {
    GameObject& go = scene().CreateObject("runner");
    go.GetTransform().SetLocalPosition({0, 1, 0});
    auto& a = go.AddComponent<Animator>();
    // Run takes its pace from the \"Speed\" value, Die stays in its end pose, and Recover names
    // Run as the state to go to when it is done.
    a.states = {AnimatorState{"Run", AnimationMotion::Run, 0.5f, 1, true, "Speed", ""},
                AnimatorState{"Die", AnimationMotion::Fall, 0.5f, 1, false, "", ""},
                AnimatorState{"Recover", AnimationMotion::Rise, 0.5f, 1, false, "", "Run"}};
    a.transitions = {AnimatorTransition{"", "Die", "Die", "", 0, true},
                     AnimatorTransition{"Die", "Recover", "Recover", "", 0, true}};
    Frames(10);
    EXPECT_EQ(a.CurrentState(), "Run");
    EXPECT_FLOAT_EQ(go.GetTransform().LocalPosition().y, 1) << "Speed 0: standing still";
    a.SetFloat("Speed", 1);
    Frames(8);
    EXPECT_GT(go.GetTransform().LocalPosition().y, 1.01f) << "running bobs";
    a.SetTrigger("Die");
    // One second, twice the length of the Die state, so the pose has settled when it is measured.
    Frames(60);
    EXPECT_EQ(a.CurrentState(), "Die");
    // The transition has used the trigger up; left set, it could fire again later.
    EXPECT_FALSE(a.IsTriggerSet("Die"));
    // 270 is the same turn as -90 degrees about x.
    EXPECT_NEAR(QuaternionToEuler(go.GetTransform().LocalRotation()).x, 270, 0.5f) << "lying on its back";
    a.SetTrigger("Recover");
    // Nothing asks for Run: Recover plays out and goes there by itself.
    Frames(60);
    EXPECT_EQ(a.CurrentState(), "Run") << "recovering returns to running";
    // Code moving the same transform keeps its move under the animation.
    go.GetTransform().SetLocalPosition(go.GetTransform().LocalPosition() + Vector3(0, 0, 5));
    // The animator writes its pose in each of these frames. Were it to write from a remembered
    // starting place, z would fall back to 0; it has to add its motion to wherever the transform
    // is now.
    Frames(3);
    EXPECT_NEAR(go.GetTransform().LocalPosition().z, 5, 1e-4f);
}

TEST_F(RenderModelTest, WavFilesDecodeAndBrokenOnesAreRefused) {
    // A 16-bit mono file of four samples.
    std::vector<unsigned char> wav = {'R', 'I', 'F', 'F', 44, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                      1,   0,   1,   0,   0x44, 0xAC, 0, 0, 0x88, 0x58, 1, 0, 2, 0, 16, 0,
                                      'd', 'a', 't', 'a', 8, 0, 0, 0, 0, 0, 0, 0x40, 0, 0xC0, 0xFF, 0x7F};
    std::string error;
    auto clip = AudioClips::DecodeWav(wav, error);
    // Stops here if decoding failed, since the checks below read through the clip. The size is
    // asserted for the same reason before samples are indexed.
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate, 44100);
    ASSERT_EQ(clip->samples.size(), 4u);
    EXPECT_FLOAT_EQ(clip->samples[1], 0.5f);
    EXPECT_FLOAT_EQ(clip->samples[2], -0.5f);
    // Thirty bytes end before the \"data\" tag, so there are no samples to find. The next input
    // holds the first tag and nothing else.
    wav.resize(30);
    EXPECT_FALSE(AudioClips::DecodeWav(wav, error));
    EXPECT_FALSE(AudioClips::DecodeWav({'R', 'I', 'F', 'F'}, error));
}

}  // namespace

namespace {
TEST(TextMeshFitTest, ALongCaptionShrinksToItsWidthAShortOneKeepsItsSize) {
    auto font = Font::Get("DejaVuSansCondensed-Bold");
    ASSERT_TRUE(font);
    TextMesh label;
    label.size = 0.5f;
    label.maxWidth = 2.0f;
    label.SetText("SIZE");
    // Makes sure the short caption really fits at full size; otherwise the next check would not
    // test what it means to.
    ASSERT_LT(font->LineWidth("SIZE", 0.5f), 2.0f);
    EXPECT_FLOAT_EQ(label.FittedSize(*font), 0.5f);
    label.SetText("DISTANCE DISTANCE");
    float fitted = label.FittedSize(*font);
    EXPECT_LT(fitted, 0.5f);
    // Fitting scales the size by allowed over actual width: a caption 4 units wide at 0.5 would
    // come out at 0.25.
    EXPECT_NEAR(font->LineWidth(label.Text(), fitted), 2.0f, 1e-4f) << "drawn just as wide as the card allows";
    label.maxWidth = 0;
    EXPECT_FLOAT_EQ(label.FittedSize(*font), 0.5f) << "no limit";
}
}  // namespace

namespace {
// The atlas is as tall as the glyphs need: every letter of a label still finds
// its own coverage in it, and no glyph reaches the bottom edge.
TEST(FontAtlasTest, KeepsOnlyTheRowsItsGlyphsUse) {
    auto font = Font::Get("DejaVuSans-Bold");
    ASSERT_TRUE(font);
    const Picture& atlas = *font->Atlas();
    EXPECT_EQ(atlas.width, 1024);
    EXPECT_LT(atlas.height, 1024) << "the glyphs fill a fraction of the square they are packed into";
    // A power of two shares no bit with the number below it: 512 & 511 is 0, while 640 & 639 is
    // 512.
    EXPECT_EQ(atlas.height & (atlas.height - 1), 0) << "a power of two, so its mipmaps halve exactly";
    TextLayoutOptions o;
    o.fontSize = 48;
    TextLayout layout = font->Layout("Level 10 $ 640 Wj@", o);
    // With no quads the loop would check nothing and still pass.
    ASSERT_FALSE(layout.quads.empty());
    for (const GlyphQuad& q : layout.quads) {
        // Together with the next line this keeps the rows read below inside the atlas, so it has
        // to stop the test and not just report.
        ASSERT_GT(q.uvMin.y, 0.0f) << "a glyph reaches the atlas's bottom row";
        ASSERT_LE(q.uvMax.y, 1.0f);
        // The texel at the middle of the glyph's box, rows top first as stored.
        int x = static_cast<int>((q.uvMin.x + q.uvMax.x) * 0.5f * static_cast<float>(atlas.width));
        // Added up over the whole middle column, because a single texel can miss the ink: the
        // centre of a 0 is empty. The sum reads the fourth byte of each pixel.
        int coverage = 0;
        // Texture coordinates count from the bottom and the pixels are stored from the top, so the
        // box's upper edge gives the first row: at a height of 512, uvMax.y = 0.75 is row 128.
        for (int y = static_cast<int>((1 - q.uvMax.y) * static_cast<float>(atlas.height));
             y < static_cast<int>((1 - q.uvMin.y) * static_cast<float>(atlas.height)); ++y)
            coverage += atlas.pixels[(static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4 + 3];
        // This also means a space may not produce a quad, as its box would hold no ink.
        EXPECT_GT(coverage, 0) << "each glyph's box holds its ink";
    }
}
}  // namespace
