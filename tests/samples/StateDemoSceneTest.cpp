/*
 * Presses the sample's buttons with the simulated mouse and checks which state the machine reports
 * and what the cube does in it. Motion is judged by comparing the cube's transform with the rest
 * pose the machine keeps, and colours by comparing them with the machine's own colour fields. The
 * scene starts in RotateState, and the tests count their state changes from there.
 */
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/statedemo/CubeStateMachine.h"
#include "tests/samples/SampleScene.h"

namespace SampleTests {
namespace {

using Tessarin::CubeStateMachine;

constexpr int StateDemoScene = 4;

// The shipped state-machine sample: a cube and four buttons, pressed with the mouse.
class StateDemoSceneTest : public SampleScene {
protected:
    void SetUp() override {
        SampleScene::SetUp();
        Load(StateDemoScene);
        machine = rt.ActiveScene().FindObjectOfType<CubeStateMachine>();
        ASSERT_TRUE(machine);
        cube = machine->cube.Get();
    }
    std::string Shown() { return Object("Canvas/State").GetComponent<Text>()->GetText(); }
    Color ButtonColor(const std::string& name) { return Object("Canvas/" + name).GetComponent<Graphic>()->GetColor(); }
    Color CubeColor() { return machine->cubeRenderer->GetMaterial().color; }
    // Moved and Resized compare exactly, so a state that moves or scales the cube has to put back
    // the very rest values when it ends, not values close to them.
    bool Moved() const { return cube->LocalPosition() != machine->RestPosition(); }
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign is dropped because q and -q are the same rotation. Below 0.9999 means turned by
    // more than about 1.6 degrees.
    bool Turned() const { return std::abs(glm::dot(cube->LocalRotation(), machine->RestRotation())) < 0.9999f; }
    bool Resized() const { return cube->LocalScale() != machine->RestScale(); }

    CubeStateMachine* machine = nullptr;
    Transform* cube = nullptr;
};

TEST_F(StateDemoSceneTest, TheCubeStartsTurningInItsRotateColour) {
    Wait(0.5f);
    EXPECT_EQ(machine->CurrentStateName(), "RotateState");
    EXPECT_EQ(machine->PrevStateName(), "Empty");
    EXPECT_EQ(Shown(), "RotateState");
    EXPECT_TRUE(Turned());
    EXPECT_FALSE(Moved());
    EXPECT_FALSE(Resized());
    EXPECT_EQ(CubeColor(), machine->rotateColor);
    EXPECT_EQ(ButtonColor("Rotate"), machine->rotateColor);
    EXPECT_EQ(ButtonColor("Scale"), machine->idleButtonColor);
}

// Each button, pressed and released with the mouse, switches the cube to its own motion.
TEST_F(StateDemoSceneTest, EachButtonSwitchesTheCubeToItsOwnMotion) {
    struct Case {
        const char* button;
        const char* state;
        bool moves, turns, resizes;
        // A pointer to member, so the table names a field and the colour itself is read from the
        // loaded scene's machine when it is checked.
        Color CubeStateMachine::*color;
    };
    // The order matters: each case starts from the state the one before left, and no state follows
    // itself, since that would change nothing. Rotate comes straight after Frenzy, so the cube
    // must lose Frenzy's shift and scaling and keep just the turning.
    const Case cases[] = {
        {"Scale", "ScaleState", false, false, true, &CubeStateMachine::scaleColor},
        {"Move", "MoveState", true, false, false, &CubeStateMachine::moveColor},
        {"Frenzy", "FrenzyState", true, true, true, &CubeStateMachine::frenzyColor},
        {"Rotate", "RotateState", false, true, false, &CubeStateMachine::rotateColor},
    };
    std::string previous = "RotateState";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PressAt(Centre(std::string("Canvas/") + c.button));
        EXPECT_EQ(machine->CurrentStateName(), previous) << "nothing happens before the release";
        Release();
        EXPECT_EQ(machine->CurrentStateName(), c.state);
        EXPECT_EQ(machine->PrevStateName(), previous);
        EXPECT_EQ(Shown(), c.state);
        EXPECT_EQ(ButtonColor(c.button), machine->*c.color);
        Wait(0.3f);
        EXPECT_EQ(Moved(), c.moves);
        EXPECT_EQ(Turned(), c.turns);
        EXPECT_EQ(Resized(), c.resizes);
        previous = c.state;
    }
}

TEST_F(StateDemoSceneTest, FrenzyFlashesAndLeavingItPutsTheCubeBackAtRest) {
    Tap("Canvas/Frenzy");
    bool sawWhite = false, sawRed = false;
    for (int i = 0; i < 30; ++i) {
        // The colour is sampled after each of 30 frames, half a second, and both colours must turn
        // up in that time, in either order.
        Frame();
        sawWhite |= CubeColor() == Color::White();
        sawRed |= CubeColor() == machine->frenzyColor;
    }
    EXPECT_TRUE(sawWhite && sawRed);
    PressAt(Centre("Canvas/Scale"));
    Release();  // FrenzyState stops, then ScaleState starts, in this one frame
    EXPECT_EQ(cube->LocalPosition(), machine->RestPosition());
    EXPECT_EQ(CubeColor(), machine->scaleColor);
}

TEST_F(StateDemoSceneTest, PressingTheRunningStatesButtonAgainDoesNotRestartIt) {
    Tap("Canvas/Move");
    Wait(0.4f);
    float x = cube->LocalPosition().x;
    Tap("Canvas/Move");
    // Had the machine switched from MoveState to itself, the previous state would now be
    // MoveState.
    EXPECT_EQ(machine->PrevStateName(), "RotateState") << "no change was made";
    // The second tap ran two more frames. This needs a slide that still heads towards larger x
    // after 0.4 s, so a new speed or range for the motion can break the check.
    EXPECT_GT(cube->LocalPosition().x, x) << "still sliding on from where it was";
}

TEST_F(StateDemoSceneTest, APressThatSlidesOffTheButtonChangesNothing) {
    PressAt(Centre("Canvas/Frenzy"));
    // The pointer is moved without PressAt so that the button stays held: one frame sees the
    // slide, and the release then comes at a pixel away from the button.
    pointer = {360, 900};
    Frame();
    Release();
    EXPECT_EQ(machine->CurrentStateName(), "RotateState");
}

}  // namespace
}  // namespace SampleTests
