#pragma once
#include <bitset>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/Finger.h"
#include "engine/input/InputFrame.h"

namespace engine {

class GameObject;
class Joystick;

// The player's input, one InputFrame per frame. The window's event pump (or a
// replay, or a test) feeds it between frames, either a whole frame with Submit
// or event by event; the frame starts in BeginFrame. Every press and release
// of the frame counts, in the order it happened, even a tap that goes down and
// up inside one frame: the user interface reads them from Changes(), and in
// BeforeUpdate this module sends the pointer events to the colliders under
// each press and release (through the main camera), then the finger events.
// What the pointer is over between presses is looked up only when the pointer
// moved while some live component hears it (OnMouseEnter, Exit or Over): with
// none, no ray is cast in a frame without a press or a release.
// Queries are static and read the current runtime's input.
class Input : public Subsystem {
public:
    Input();
    ~Input() override;

    // ---- feeding --------------------------------------------------------------------
    // Replaces everything gathered for the next frame.
    void Submit(const InputFrame& frame);
    // What the next frame will read, as the event calls below have built it so far.
    const InputFrame& Pending() const { return pending; }
    void PointerMoved(const Vector2& pixel);
    // At the pointer's position as last moved.
    void ButtonChanged(int button, bool down);
    void Scrolled(const Vector2& delta);
    void KeyChanged(Key key, bool down);
    void TouchChanged(int id, const Vector2& pixel, bool down);
    // The frame in use now, as handed in (what a recorder stores).
    const InputFrame& Frame() const { return frame; }
    // This frame's presses and releases in order, as they can have happened: a
    // repeated press of a held button is dropped, and a change that the held
    // state shows without its event is taken to happen at the end of the frame.
    const std::vector<PressChange>& Changes() const { return changes; }

    void BeginFrame() override;
    void BeforeUpdate() override;
    void SceneUnloading(Scene&) override;

    // ---- queries ----------------------------------------------------------------------
    static Input* Current();
    static Vector2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MouseScrollDelta();
    static bool GetKey(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool AnyKeyDown();

    // Fingers on the screen this frame, and the ones that left it this frame
    // (Up), in the order they touched or left it.
    static const std::vector<Finger>& Fingers();
    // For fingers that did not start over the user interface: Down when one
    // touches, Update once per frame for every finger still on the screen, Up
    // when one leaves. A tap inside one frame is heard as Down then Up.
    static FingerEvent& OnFingerUpdate();
    static FingerEvent& OnFingerDown();
    static FingerEvent& OnFingerUp();
    // Reference pixels per physical pixel: multiply pixel movements by it to
    // make them independent of the screen's density.
    static float ScalingFactor();
    static void SetReferenceDpi(float dpi);

    // The user interface answers whether a pixel lies on one of its elements.
    static void SetUIHitTest(std::function<bool(Vector2)> test);
    void SetUIHitTestFor(std::function<bool(Vector2)> test) { uiHitTest = std::move(test); }
    static bool IsPointerOverUI();
    static bool IsOverUI(const Vector2& pixel);

    void AddJoystick(Joystick& j);
    void RemoveJoystick(Joystick& j);

private:
    void TakeChanges();
    void BuildFingers(float dt);
    void SendPointerEvents();
    void FollowThePointer(bool pressedOrReleased);
    bool SomethingHearsThePointerOver() const;
    GameObject* ObjectUnder(const Vector2& pixel) const;
    void HoverOver(GameObject* under);
    void PressOn(const Vector2& pixel);
    void Release();
    bool OverUI(const Vector2& pixel) const { return uiHitTest && uiHitTest(pixel); }

    InputFrame pending, frame;
    std::vector<PressChange> changes;
    std::vector<TouchPoint> touchesHeld;  // on the screen at the end of the last frame
    bool touchesInFrame = false;          // a touch was on the screen at some time in this frame
    uint8_t held = 0, down = 0, up = 0;
    std::bitset<static_cast<size_t>(Key::Count)> keysHeld, keysDown, keysUp;
    std::vector<Finger> fingers;
    std::vector<Finger> scratch;
    // Kept between frames so that reading a frame's input allocates nothing.
    std::vector<TouchPoint> touchesOn, touchesAtEnd;
    std::vector<std::pair<ptrdiff_t, Finger>> orderedFingers;
    FingerEvent fingerUpdate, fingerDown, fingerUp;
    std::function<bool(Vector2)> uiHitTest;
    float referenceDpi = 200;
    std::vector<Joystick*> joysticks;
    Ref<GameObject> hover, pressed;
    bool hoverFollowed = false;  // hover is what lay under hoverPixel when last looked up
    Vector2 hoverPixel{0, 0};
};

}  // namespace engine
