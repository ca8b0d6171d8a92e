/*
 * Drives the engine's input module through whole frames and compares what components hear, in
 * order, with an expected list. A test hands over either a finished snapshot with Submit or single
 * events such as PointerMoved and TouchChanged. Nothing is read before Runtime::Step has run,
 * because the step turns that input into callbacks. The collider tests share one log: the fixture
 * points `journal` at it, the components append to it and Take empties it. The finger tests keep
 * their lists inside the listening component instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/Joystick.h"
#include "engine/input/TouchInput.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// Set by the fixture for the length of one test. TearDown nulls it before the fixture's members
// go: `log` is declared after `rt`, so it is destroyed first, and a hook that ran while the
// runtime was being destroyed would otherwise write into a dead vector.
std::vector<std::string>* journal = nullptr;

// Hears presses and releases only, as a draggable card does: nothing in the
// scene hears the pointer pass over, so only presses and releases look for a collider.
class Pressable : public Component {
public:
    // Joins object name and hook, so OnMouseDown on "Card" is logged as "Card.Down". Two
    // components on one object write under the same name.
    void Note(const char* hook) {
        if (journal) journal->push_back(GetGameObject().Name() + "." + hook);
    }
    void OnMouseDown() override { Note("Down"); }
    void OnMouseDrag() override { Note("Drag"); }
    void OnMouseUp() override { Note("Up"); }
    void OnMouseUpAsButton() override { Note("UpAsButton"); }
};

// Also hears the pointer come over it and leave.
class Clickable : public Pressable {
public:
    // Having these hooks is what makes a component count in the scene's PointerOverListeners; a
    // plain Pressable leaves that count at 0.
    void OnMouseEnter() override { Note("Enter"); }
    void OnMouseExit() override { Note("Exit"); }
};

class InputTest : public ::testing::Test {
protected:
    // InstallSubsystems has to come before Get<Input>, which fetches the module that it puts into
    // the runtime. Later numbers rest on this screen: 720 x 1280 puts its middle at (360, 640),
    // and 160 dpi is the divisor behind the scaling factor checked in the drag test.
    void SetUp() override {
        Screen::SetSize(720, 1280);
        Screen::SetDpi(160);
        InstallSubsystems(rt);
        input = rt.Get<Input>();
        journal = &log;
    }
    void TearDown() override { journal = nullptr; }
    // Gives only the state at the end of the frame, with no list of changes. A press is therefore
    // a button held now that was not held in the frame before, and calling this twice with
    // leftHeld true yields one Down and then a Drag.
    void Frame(Vector2 pointer, bool leftHeld) {
        InputFrame f;
        f.pointer = pointer;
        // A bit mask of held buttons: bit 0 is the left one, and 4 (bit 2) is the middle one
        // further down.
        f.buttons = leftHeld ? 1 : 0;
        input->Submit(f);
        rt.Step(1.0f / 60);
    }
    // Empties the log as it reads it, so each expectation covers just the frames since the
    // previous Take.
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    Runtime rt;
    Input* input = nullptr;
    std::vector<std::string> log;
};

// A camera at the origin looking along +z at a card 10 units ahead.
class PointerTest : public InputTest {
protected:
    // The base SetUp must run first, since it installs the subsystems and fetches the input module
    // that the scene objects and Frame rely on.
    void SetUp() override {
        InputTest::SetUp();
        GameObject& cam = rt.ActiveScene().CreateObject("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        GameObject& card = rt.ActiveScene().CreateObject("Card");
        card.GetTransform().SetPosition({0, 0, 10});
        card.AddComponent<BoxCollider>().size = {2, 2, 0.2f};
        card.AddComponent<Clickable>();
    }
    // Half of 720 x 1280, so the pointer's ray runs straight down the camera's axis to the card at
    // (0, 0, 10). Away is near a corner, where the ray misses it.
    Vector2 OnCard() const { return {360, 640}; }
    Vector2 Away() const { return {700, 1200}; }
    Camera* camera = nullptr;
};

TEST_F(PointerTest, PressDragReleaseOnTheCollider) {
    Frame(Away(), false);
    Frame(OnCard(), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Card.Enter"}));
    Frame(OnCard(), true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Card.Down"}));
    // Moves of 5 and 10 pixels stay on the card, so no Exit comes between the drags. Drag is heard
    // once per held frame after the one with the press.
    Frame(OnCard() + Vector2(5, 0), true);
    Frame(OnCard() + Vector2(10, 0), true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Card.Drag", "Card.Drag"}));
    Frame(OnCard(), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Card.Up", "Card.UpAsButton"}));
}

// Each press and release must look for a collider at the place where the pointer was at that
// moment. The pointer ends the frame off the card in every case, so a lookup at the final position
// alone would hear nothing.
TEST_F(PointerTest, AClickInsideOneFrameReachesTheColliderWhereItHappened) {
    struct Case {
        const char* story;
        Vector2 press, release;
        std::vector<std::string> expected;
    };
    // In the second case Exit precedes Up because the pointer leaves before the button is let go;
    // Up still goes to the card that took the press, but without UpAsButton. In the third the card
    // was never pressed, so a release over it brings neither.
    const Case cases[] = {
        {"a quick click on the card", OnCard(), OnCard(), {"Card.Enter", "Card.Down", "Card.Up", "Card.UpAsButton", "Card.Exit"}},
        {"pressed on it and flicked away", OnCard(), Away(), {"Card.Enter", "Card.Down", "Card.Exit", "Card.Up"}},
        {"pressed away and let go on it", Away(), OnCard(), {"Card.Enter", "Card.Exit"}},
    };
    for (const Case& c : cases) {
        // Starts each case with the pointer off the card and the button up, then throws away
        // whatever that frame logged.
        Frame(Away(), false);
        Take();
        input->PointerMoved(c.press);
        input->ButtonChanged(MouseButton::Left, true);
        input->PointerMoved(c.release);
        input->ButtonChanged(MouseButton::Left, false);
        input->PointerMoved(Away());
        rt.Step(1.0f / 60);
        EXPECT_EQ(Take(), c.expected) << c.story;
    }
}

// The first frame gives Enter and Down, the second Exit and then Drag, the third Up alone. The
// pressed collider keeps receiving Drag and Up wherever the pointer goes; only UpAsButton needs
// the release to be on it.
TEST_F(PointerTest, ReleasedAwayFromTheColliderIsNoButtonPress) {
    Frame(OnCard(), true);
    Frame(Away(), true);  // dragging goes on off the collider
    Frame(Away(), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Card.Enter", "Card.Down", "Card.Exit", "Card.Drag", "Card.Up"}));
}

TEST_F(PointerTest, PressOverTheUserInterfaceIsIgnored) {
    // OnCard has y = 640, above the limit of 600, so the pointer counts as over the interface.
    // That blocks the press but not the hover: Enter is still heard, and the later release has no
    // pressed collider to send Up to.
    Input::SetUIHitTest([](Vector2 p) { return p.y > 600; });
    Frame(OnCard(), false);
    EXPECT_TRUE(Input::IsPointerOverUI());
    Frame(OnCard(), true);
    Frame(OnCard(), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Card.Enter"}));
}

class PressOnlyTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        GameObject& card = rt.ActiveScene().CreateObject("Plain");
        card.GetTransform().SetPosition({0, 0, 5});
        card.AddComponent<BoxCollider>().size = {2, 2, 0.2f};
        card.AddComponent<Pressable>();
        // The hidden Card holds the scene's only Clickable. Inactive, it no longer counts as a
        // listener, which leaves just the Pressable on "Plain".
        rt.ActiveScene().Find("Card")->SetActive(false);
    }
};

TEST_F(PressOnlyTest, PressesAndReleasesStillFindTheColliderWhenNothingHearsThePointerOver) {
    // The precondition of the whole test: with a listener present, the hover lookup would run and
    // could hide a press that does no lookup of its own.
    EXPECT_EQ(rt.ActiveScene().PointerOverListeners(), 0);
    Frame(Away(), false);
    Frame(OnCard(), false);
    Frame(OnCard(), true);
    Frame(OnCard() + Vector2(5, 0), true);
    Frame(OnCard(), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Plain.Down", "Plain.Drag", "Plain.Up", "Plain.UpAsButton"}));
    Frame(OnCard(), true);
    Frame(Away(), false);  // let go off the card: no button press
    EXPECT_EQ(Take(), (std::vector<std::string>{"Plain.Down", "Plain.Up"}));
}

TEST_F(PressOnlyTest, AListenerThatComesToLifeHearsWhatTheStillPointerIsOver) {
    Frame(OnCard(), false);
    // A second frame at the same spot makes sure the pointer is at rest before the listener
    // appears. The Enter expected later must then come from the new listener and not from a
    // movement.
    Frame(OnCard(), false);
    EXPECT_TRUE(Take().empty());
    // "Plain" now carries a Pressable and a Clickable. No button is pressed in this test, so the
    // Pressable stays silent and a single Enter is logged.
    rt.ActiveScene().Find("Plain")->AddComponent<Clickable>();
    EXPECT_EQ(rt.ActiveScene().PointerOverListeners(), 1);
    Frame(OnCard(), false);  // the pointer has not moved
    EXPECT_EQ(Take(), (std::vector<std::string>{"Plain.Enter"}));
    Frame(OnCard(), false);
    EXPECT_TRUE(Take().empty()) << "entered once";
    Frame(Away(), false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Plain.Exit"}));
}

TEST_F(InputTest, KeysAndButtonsReportTheFrameTheyWentDown) {
    InputFrame f;
    // keysDown lists the keys that went down in this frame, while buttons is the mask of what is
    // held. That is why the next frame repeats 4 for the middle button but leaves Space out, and
    // Space still counts as held.
    f.keysDown = {Key::Space};
    f.buttons = 4;  // middle
    f.scroll = {0, 2};
    input->Submit(f);
    rt.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Middle));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 2));

    InputFrame g;
    g.buttons = 4;
    input->Submit(g);
    rt.Step(1.0f / 60);
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space)) << "held until it goes up";
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Middle));
    EXPECT_FALSE(Input::GetMouseButtonDown(MouseButton::Middle));
    EXPECT_EQ(Input::MouseScrollDelta(), Vector2(0, 0));

    // Event by event, as the window's pump feeds it: a click inside one frame still counts.
    input->KeyChanged(Key::Space, false);
    input->ButtonChanged(MouseButton::Left, true);
    input->ButtonChanged(MouseButton::Left, false);
    rt.Step(1.0f / 60);
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(Input::GetMouseButtonUp(MouseButton::Left));
}

TEST_F(InputTest, FramesSurviveJsonAndBadFramesAreNamed) {
    InputFrame f;
    f.pointer = {12.5f, 300};
    f.buttons = 1;
    // One change from each source, so that the round trip covers both the button and the touch
    // form.
    f.changes = {{PressChange::Source::Button, 0, true, {12, 300}}, {PressChange::Source::Touch, 3, true, {10, 20}}};
    f.scroll = {0, -1};
    f.keysDown = {Key::Space, Key::A};
    f.touches = {{3, {10, 20}}};
    InputFrame back;
    std::string error;
    ASSERT_TRUE(FromJson(nlohmann::json::parse(ToJson(f).dump()), back, error)) << error;
    EXPECT_EQ(back, f);

    EXPECT_FALSE(FromJson(nlohmann::json::parse(R"({"keysDown":["Spacebar"]})"), back, error));
    EXPECT_NE(error.find("Spacebar"), std::string::npos);
    EXPECT_FALSE(FromJson(nlohmann::json::parse(R"({"pointer":[1]})"), back, error));
    EXPECT_NE(error.find("pointer"), std::string::npos);
    // Pairs of bad input and a word the error must contain. 1e300 is a valid double but beyond a
    // float, 1e12 does not fit a 32-bit integer, a change may name a button or a touch but not
    // both, "down" must be a boolean and "changes" a list.
    const char* bad[][2] = {
        {R"({"pointer":[1e300, 0]})", "pointer"},
        {R"({"changes":[{"button":8,"down":true,"at":[0,0]}]})", "button"},
        {R"({"changes":[{"touch":1e12,"down":true,"at":[0,0]}]})", "touch"},
        {R"({"changes":[{"button":0,"touch":1,"down":true,"at":[0,0]}]})", "either"},
        {R"({"changes":[{"button":0,"down":1,"at":[0,0]}]})", "down"},
        {R"({"changes":{"button":0}})", "changes"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(FromJson(nlohmann::json::parse(b[0]), back, error)) << b[0];
        EXPECT_NE(error.find(b[1]), std::string::npos) << b[0] << ": " << error;
    }
}

// Records every finger update it receives.
class Steering : public Component {
public:
    std::vector<Vector2> deltas;
    // Subscribes while enabled and leaves with the same object and method pair, so the event keeps
    // no listener for a disabled component.
    void OnEnable() override { Input::OnFingerUpdate().AddListener(this, &Steering::Handle); }
    void OnDisable() override { Input::OnFingerUpdate().RemoveListener(this, &Steering::Handle); }
    void Handle(const Finger& f) { deltas.push_back(f.ScreenDelta); }
};

TEST_F(InputTest, MouseDragIsOneFingerWithItsMovementPerFrame) {
    GameObject& player = rt.ActiveScene().CreateObject("Player");
    auto& touch = player.AddComponent<TouchInput>();
    auto& steer = player.AddComponent<Steering>();

    Frame({100, 100}, false);
    Frame({100, 100}, true);
    Frame({220, 100}, true);
    Frame({200, 130}, true);
    Frame({200, 130}, false);
    // Five frames give three updates: the press with no movement, then 220 - 100 = 120, then (-20,
    // 30). The frames with the button up add none.
    EXPECT_EQ(steer.deltas, (std::vector<Vector2>{{0, 0}, {120, 0}, {-20, 30}}));
    EXPECT_FLOAT_EQ(Input::ScalingFactor(), 200.0f / 160.0f);

    // Touch input off on the object: its listeners hear nothing.
    steer.deltas.clear();
    touch.SetEnabled(false);
    Frame({200, 130}, true);
    Frame({260, 130}, true);
    EXPECT_TRUE(steer.deltas.empty());
    touch.SetEnabled(true);
    Frame({300, 130}, true);
    // The pointer was followed while touch input was off: the delta is 300 - 260 = 40 from the
    // last frame, not 100 from the press at 200.
    EXPECT_EQ(steer.deltas, (std::vector<Vector2>{{40, 0}}));

    // Two touches: two fingers, the mouse is not counted beside them.
    steer.deltas.clear();
    InputFrame f;
    f.touches = {{0, {10, 10}}, {1, {500, 10}}};
    input->Submit(f);
    rt.Step(1.0f / 60);
    // The ids tie the two frames together: touch 0 moves 15 - 10 = 5 and touch 1 moves 490 - 500 =
    // -10.
    f.touches = {{0, {15, 10}}, {1, {490, 10}}};
    input->Submit(f);
    rt.Step(1.0f / 60);
    EXPECT_EQ(steer.deltas, (std::vector<Vector2>{{0, 0}, {0, 0}, {5, 0}, {-10, 0}}));
}

// Writes down every finger event it hears, in order.
class FingerJournal : public Component {
public:
    std::vector<std::string> heard;
    void OnEnable() override {
        Input::OnFingerDown().AddListener(this, &FingerJournal::Down);
        Input::OnFingerUpdate().AddListener(this, &FingerJournal::Moved);
        Input::OnFingerUp().AddListener(this, &FingerJournal::Up);
    }
    void OnDisable() override {
        Input::OnFingerDown().RemoveListener(this, &FingerJournal::Down);
        Input::OnFingerUpdate().RemoveListener(this, &FingerJournal::Moved);
        Input::OnFingerUp().RemoveListener(this, &FingerJournal::Up);
    }
    void Note(const char* what, const Finger& f, Vector2 at) {
        heard.push_back(std::string(what) + " " + std::to_string(f.Index) + " at " + std::to_string(static_cast<int>(at.x)));
    }
    // Uses the start position because a tap may already be over when it is reported. The second
    // tap below goes down at 130 and lifts at 140, and ScreenPosition would by then hold the later
    // place.
    void Down(const Finger& f) { Note("down", f, f.StartScreenPosition); }
    void Moved(const Finger& f) { Note("update", f, f.ScreenPosition); }
    void Up(const Finger& f) { Note("up", f, f.ScreenPosition); }
};

TEST_F(InputTest, AFingerThatTouchesAndLeavesInsideOneFrameIsHeard) {
    auto& journal = rt.ActiveScene().CreateObject("Player").AddComponent<FingerJournal>();
    // A touch tapped twice in one frame, as a slow frame can gather it.
    input->TouchChanged(4, {100, 50}, true);
    input->TouchChanged(4, {100, 50}, false);
    input->TouchChanged(4, {130, 50}, true);
    input->TouchChanged(4, {140, 50}, false);
    rt.Step(1.0f / 60);
    EXPECT_EQ(journal.heard, (std::vector<std::string>{"down 4 at 100", "up 4 at 100", "down 4 at 130", "up 4 at 140"}));
    // Both taps have touch id 4 yet stay separate entries, each with its own Down and Up; merging
    // them by id would lose the second tap.
    EXPECT_TRUE(Input::Fingers().size() == 2 && Input::Fingers()[0].Down && Input::Fingers()[0].Up);

    // A quick mouse click is the mouse finger's whole life.
    journal.heard.clear();
    input->PointerMoved({300, 50});
    input->ButtonChanged(MouseButton::Left, true);
    input->ButtonChanged(MouseButton::Left, false);
    rt.Step(1.0f / 60);
    EXPECT_EQ(journal.heard, (std::vector<std::string>{"down -1 at 300", "up -1 at 300"}));

    // A finger on the screen that lifts while another touches down: in that order.
    input->TouchChanged(1, {10, 50}, true);
    // Finger 1 has to be down from an earlier frame, so that its lift shares a frame with finger
    // 2's landing. Its own down is then cleared from the journal.
    rt.Step(1.0f / 60);
    journal.heard.clear();
    input->TouchChanged(2, {20, 50}, true);
    input->TouchChanged(1, {15, 50}, false);
    rt.Step(1.0f / 60);
    EXPECT_EQ(journal.heard, (std::vector<std::string>{"down 2 at 20", "update 2 at 20", "up 1 at 15"}));
}

TEST_F(InputTest, JoystickStaysInTheUnitCircleAndIgnoresTheDeadZone) {
    GameObject& pad = rt.ActiveScene().CreateObject("Joystick");
    pad.GetTransform().SetPosition({200, 200, 0});
    auto& stick = pad.AddComponent<Joystick>();
    stick.radius = 100;
    // A fraction of the radius, so 10 pixels here. An offset of 5 gives 0.05 and reads as zero,
    // while 50 gives 0.5 unchanged: the range outside the dead zone is not stretched. (300, 300)
    // would be (1, 1), length 1.414, and is scaled back to 0.707 on each axis.
    stick.deadZone = 0.1f;

    Frame({900, 900}, true);  // outside its area: not taken
    EXPECT_FALSE(stick.IsHeld());
    Frame({900, 900}, false);

    struct Case {
        Vector2 pointer;
        Vector2 expected;
    };
    const Case cases[] = {
        {{200, 200}, {0, 0}}, {{205, 200}, {0, 0}},     {{250, 200}, {0.5f, 0}},
        {{200, 100}, {0, -1}}, {{500, 200}, {1, 0}}, {{300, 300}, {0.70710677f, 0.70710677f}},
    };
    for (const Case& c : cases) {
        // The press must land on the stick, as one outside its area is not taken. The drag may
        // then go far off, as to (500, 200), and is held at length 1.
        Frame({200, 200}, true);  // touch down at the centre
        Frame(c.pointer, true);
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        Frame(c.pointer, false);
        EXPECT_EQ(stick.Direction(), Vector2(0, 0)) << "released";
    }
}

}  // namespace
