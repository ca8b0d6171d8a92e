/*
 * Builds a demonstration scene entirely in code and registers its builder under index 0. Build
 * makes the camera, the light, the shapes with their labels and animators, and the particles, then
 * passes the same Scene to BuildUi for the canvas. The helpers Shape, UiObject and Caption return
 * references to what they made, so the callers adjust single fields afterwards. Nothing is kept
 * here between calls; whatever is built hangs on the Scene passed in.
 */
#include "app/RenderCheck.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace bombtrail {

namespace {

// Each call makes a new material, even for a colour already used, so recolouring one shape leaves
// the others alone. The 40 by 7 road tiles thus carry 280 materials in two colours.
AssetPtr<Material> Paint(const Color& c, const std::string& texture = "") {
    auto m = std::make_shared<Material>();
    m->color = c;
    m->mainTexture = texture;
    return m;
}

// The object takes its name from the mesh kind, so many objects share one name and a single tile
// cannot be picked out by it.
GameObject& Shape(Scene& s, MeshKind kind, const Vector3& at, const Color& c, const Vector3& scale = Vec3::One) {
    GameObject& go = s.CreateObject(MeshKindName(kind));
    go.GetTransform().SetPosition(at);
    go.GetTransform().SetLocalScale(scale);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = kind;
    r.materials = {Paint(c)};
    return go;
}

// The label is a child of the shape, so height counts from the shape's centre in its local space
// and would stretch with its scale. Over the unscaled red cube at y 0.6, a height of 1.1 puts the
// text at y 1.7.
void Label(Scene& s, Transform& over, const std::string& text, float height) {
    GameObject& go = s.CreateObject("Label", &over);
    go.GetTransform().SetLocalPosition({0, height, 0});
    auto& t = go.AddComponent<TextMesh>();
    t.text = text;
    t.size = 0.6f;
}

// Where the two anchors are equal, size is the element's own size; where they differ, it is added
// to the span between them, so a negative value makes an inset.
RectTransform& UiObject(Scene& s, const std::string& name, Transform& parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pos, Vector2 size) {
    GameObject& go = s.CreateObject(name, &parent);
    auto& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    // Comes after the four assignments, so the layout is worked out from the final values.
    rt.Apply();
    return rt;
}

// The text spans its whole parent with no margin, which leaves the placing of the words to align
// alone.
Text& Caption(Scene& s, Transform& parent, const std::string& text, float size, TextAnchor align) {
    auto& rt = UiObject(s, "Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& t = rt.GetGameObject().AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = align;
    // The text covers its parent completely, so as a raycast target it would take the presses
    // meant for the button underneath.
    t.raycastTarget = false;
    return t;
}

void BuildUi(Scene& s) {
    GameObject& canvasGo = s.CreateObject("Canvas");
    canvasGo.AddComponent<Canvas>();
    Transform& root = canvasGo.GetTransform();

    // Anchored to both top corners, so the bar is 40 units narrower than the canvas: a canvas 720
    // wide gives a bar 680 wide and 100 high.
    auto& bar = UiObject(s, "TopBar", root, {0, 1}, {1, 1}, {0, -70}, {-40, 100});
    auto& panel = bar.GetGameObject().AddComponent<ProceduralImage>();
    panel.color = {0.1f, 0.12f, 0.2f, 0.85f};
    panel.cornerRadius = 30;
    panel.outlineWidth = 4;
    panel.outlineColor = {1, 0.8f, 0.2f, 1};
    // The spaces inside these two strings keep the words off the bar's ends, as Caption adds no
    // padding.
    Caption(s, bar.GetTransform(), "  Level 1", 44, TextAnchor::MiddleLeft);
    Caption(s, bar.GetTransform(), "$ 1250  ", 44, TextAnchor::MiddleRight).color = {1, 0.85f, 0.3f, 1};

    auto& progress = UiObject(s, "Progress", root, {0.5f, 1}, {0.5f, 1}, {0, -170}, {500, 36});
    progress.GetGameObject().AddComponent<ProceduralImage>().color = {0, 0, 0, 0.5f};
    // Stretched over the track and 8 units smaller each way, which leaves a 4-unit border: 500 by
    // 36 becomes 492 by 28.
    auto& fill = UiObject(s, "Fill", progress.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    auto& fillImage = fill.GetGameObject().AddComponent<Image>();
    fillImage.color = {0.3f, 0.9f, 0.4f, 1};
    fillImage.type = ImageType::Filled;
    fillImage.fillAmount = 0.6f;

    auto& dial = UiObject(s, "Dial", root, {0, 1}, {0, 1}, {110, -300}, {140, 140});
    auto& dialImage = dial.GetGameObject().AddComponent<Image>();
    dialImage.color = {0.95f, 0.4f, 0.2f, 1};
    dialImage.type = ImageType::Filled;
    dialImage.fillMethod = FillMethod::Radial360;
    dialImage.fillOrigin = 2;
    dialImage.fillAmount = 0.7f;

    auto& toggleRt = UiObject(s, "SoundToggle", root, {1, 1}, {1, 1}, {-100, -300}, {90, 90});
    auto& box = toggleRt.GetGameObject().AddComponent<ProceduralImage>();
    box.color = {1, 1, 1, 1};
    box.cornerRadius = 20;
    box.outlineWidth = 5;
    box.outlineColor = {0.2f, 0.2f, 0.3f, 1};
    auto& check = UiObject(s, "Check", toggleRt.GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    auto& checkImage = check.GetGameObject().AddComponent<ProceduralImage>();
    checkImage.color = {0.2f, 0.7f, 0.3f, 1};
    // Half of the 50-unit side, so the square is drawn as a disc.
    checkImage.cornerRadius = 25;
    // The mark lies on top of the box, so presses on it have to go through to the box that carries
    // the toggle.
    checkImage.raycastTarget = false;
    auto& toggle = toggleRt.GetGameObject().AddComponent<Toggle>();
    toggle.graphic = &checkImage;

    auto& play = UiObject(s, "PlayButton", root, {0.5f, 0}, {0.5f, 0}, {0, 160}, {420, 130});
    auto& playImage = play.GetGameObject().AddComponent<ProceduralImage>();
    playImage.color = {0.2f, 0.6f, 1, 1};
    // Half of the button's height of 130, which rounds both ends fully.
    playImage.cornerRadius = 65;
    playImage.outlineWidth = 6;
    playImage.outlineColor = {1, 1, 1, 1};
    auto& caption = Caption(s, play.GetTransform(), "TAP TO PLAY", 52, TextAnchor::MiddleCenter);
    caption.font = "DejaVuSans-Bold";
    auto& button = play.GetGameObject().AddComponent<Button>();
    // The listener outlives this function, so it holds a Ref by value and looks the text up at
    // each click. If the text is gone by then, the click changes nothing.
    Ref<Text> label(&caption);
    button.onClick.AddListener([label] {
        if (Text* t = label.Get()) t->text = "GO!";
    });
}

void Build(Scene& s) {
    // These settings are reached statically rather than through the scene, so the build starts
    // from the defaults and not from what another scene set.
    RenderSettings::Reset();
    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 7, -9});
    // Must follow SetPosition, because the direction is taken from where the camera stands. From
    // height 7 to a point 15 units ahead on the ground, it looks down about 25 degrees.
    cam.GetTransform().LookAt(Vector3{0, 0, 6});

    GameObject& sun = s.CreateObject("Sun");
    sun.AddComponent<Light>();
    sun.GetTransform().SetEulerAngles({50, -30, 0});

    // The ground under the road. The tiles are 0.1 high and centred at 0.05, so they rest on it,
    // and their 1.5 by 1.1 size on a 1.6 by 1.2 grid leaves gaps of 0.1.
    Shape(s, MeshKind::Plane, {0, 0, 20}, {0.55f, 0.6f, 0.65f, 1}, {1.2f, 1, 5});
    // A road of many small tiles: enough objects to see the batching at work.
    for (int z = 0; z < 40; ++z)
        for (int x = -3; x <= 3; ++x)
            Shape(s, MeshKind::Cube, {static_cast<float>(x) * 1.6f - 0.0f, 0.05f, static_cast<float>(z) * 1.2f + 2},
                  ((x + z) & 1) ? Color{0.95f, 0.95f, 0.9f, 1} : Color{0.85f, 0.5f, 0.3f, 1}, {1.5f, 0.1f, 1.1f});

    // A centre at 0.6 puts the bottom of the unit cube at 0.1, level with the top of the tiles.
    auto& red = Shape(s, MeshKind::Cube, {-3, 0.6f, 3}, {0.9f, 0.15f, 0.15f, 1});
    Label(s, red.GetTransform(), "10", 1.1f);
    auto& ball = Shape(s, MeshKind::Sphere, {-1, 0.6f, 3}, {0.2f, 0.4f, 0.95f, 1});
    Label(s, ball.GetTransform(), "7.5", 1.0f);
    Shape(s, MeshKind::Cylinder, {1, 0.6f, 3}, {0.95f, 0.8f, 0.2f, 1}, {1, 0.5f, 1});
    auto& runner = Shape(s, MeshKind::Capsule, {3, 1.1f, 3}, {0.6f, 0.3f, 0.8f, 1}, {0.8f, 0.5f, 0.8f});
    auto& anim = runner.AddComponent<Animator>();
    anim.states = {AnimatorState{"Run", AnimationMotion::Run, 0.5f, 1, true, "", ""}};

    // The only shape here with an alpha below 1, set among opaque ones.
    auto& pad = Shape(s, MeshKind::Cube, {0, 0.3f, 7}, {0.3f, 0.9f, 0.5f, 0.6f}, {3, 0.4f, 2});
    auto& bounce = pad.AddComponent<Animator>();
    bounce.states = {AnimatorState{"Squash", AnimationMotion::Squash, 0.6f, 1, true, "", ""}};

    GameObject& fx = s.CreateObject("Sparks");
    fx.GetTransform().SetPosition({0, 1.5f, 10});
    auto& ps = fx.AddComponent<ParticleSystem>();
    ps.looping = true;
    ps.duration = 0.8f;
    ps.startColor = {1, 0.8f, 0.2f, 1};
    ps.endColor = {1, 0.2f, 0.1f, 0};
    ps.gravityModifier = 0.6f;
    // With the steady rate below, one 0.8-second cycle emits 60 at once and about 32 more over its
    // length.
    ps.bursts = {ParticleBurst{0, 60}};
    ps.rateOverTime = 40;
    // Started once the fields are set, so the burst at time zero already uses them.
    ps.Play();

    BuildUi(s);
}

}  // namespace

void RegisterRenderCheck(Runtime& runtime) { runtime.RegisterScene(0, "RenderCheck", Build); }

}  // namespace bombtrail
