/*
 * Turns gathered window events into one frame's input state and sends the callbacks that follow
 * from it. The feeding calls write only to `pending`; BeginFrame copies that into `frame`, settles
 * the ordered list of presses and releases, and builds the keys and fingers from it. BeforeUpdate
 * then reads those results to drive joysticks, pointer hooks and finger events, so it has to come
 * after BeginFrame. The static queries read the current runtime's instance and fall back to
 * neutral answers when there is none.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Joystick.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Bit(1) is 2; a button outside 0 to 7 gives 0, so masking with it reads as not pressed.
uint8_t Bit(int button) { return button >= 0 && button < 8 ? static_cast<uint8_t>(1u << button) : 0; }

// Stand-ins when no input system is installed: nothing is ever pressed.
FingerEvent& Idle() {
    // Separate from the events of a real Input: a listener added here does not move over to one
    // installed later.
    static FingerEvent e;
    return e;
}
const std::vector<Finger>& NoFingers() {
    static const std::vector<Finger> none;
    return none;
}

// A hook may destroy the object or change its components, so the loop tests `alive` and reads the
// list again at each step instead of holding iterators. An exception from one component is logged
// and the next one still gets its call.
template <class F>
void SendToLive(GameObject& go, const char* hook, F&& f) {
    Ref<GameObject> alive(go);
    for (size_t i = 0; alive && i < go.Components().size(); ++i) {
        Component& c = *go.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        try {
            f(c);
        } catch (const std::exception& e) {
            Debug::LogError("{} in {}.{}: {}", hook, go.Name(), c.Type().name, e.what());
        }
    }
}

}  // namespace

Input::Input() = default;
Input::~Input() = default;

Input* Input::Current() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Get<Input>() : nullptr;
}

// ---- feeding ----------------------------------------------------------------------------

void Input::Submit(const InputFrame& f) { pending = f; }

void Input::PointerMoved(const Vector2& pixel) { pending.pointer = pixel; }

void Input::ButtonChanged(int button, bool isDown) {
    uint8_t b = Bit(button);
    if (!b) return;
    // Takes the pointer as last moved, so PointerMoved has to come before the press it belongs to.
    // Repeats are recorded too; TakeChanges drops them.
    pending.changes.push_back({PressChange::Source::Button, button, isDown, pending.pointer});
    if (isDown) pending.buttons |= b;
    else pending.buttons &= static_cast<uint8_t>(~b);
}

void Input::Scrolled(const Vector2& delta) { pending.scroll += delta; }

void Input::KeyChanged(Key key, bool isDown) {
    // Keeps None and Count out of the key lists, whose values index the key bitsets.
    if (key == Key::None || key >= Key::Count) return;
    (isDown ? pending.keysDown : pending.keysUp).push_back(key);
}

void Input::TouchChanged(int id, const Vector2& pixel, bool isDown) {
    auto it = std::find_if(pending.touches.begin(), pending.touches.end(), [id](const TouchPoint& t) { return t.id == id; });
    bool wasDown = it != pending.touches.end();
    // A touch already down that reports down again has merely moved: its position is updated and
    // no change is recorded. A release of an unknown id does nothing.
    if (wasDown != isDown) pending.changes.push_back({PressChange::Source::Touch, id, isDown, pixel});
    if (!isDown) {
        if (wasDown) pending.touches.erase(it);
        return;
    }
    if (wasDown) it->position = pixel;
    else pending.touches.push_back(TouchPoint{id, pixel});
}

// ---- the frame ------------------------------------------------------------------------------

void Input::BeginFrame() {
    frame = pending;
    // What is held carries over to the next frame; what happened does not.
    pending.changes.clear();
    pending.scroll = {0, 0};
    pending.keysDown.clear();
    pending.keysUp.clear();

    // Has to run before BuildFingers, which reads `changes` and `touchesInFrame`.
    TakeChanges();
    keysDown.reset();
    keysUp.reset();
    // Downs are applied before ups, so a key tapped inside one frame reports both and ends up not
    // held.
    for (Key k : frame.keysDown) {
        keysHeld.set(static_cast<size_t>(k));
        keysDown.set(static_cast<size_t>(k));
    }
    for (Key k : frame.keysUp) {
        keysHeld.reset(static_cast<size_t>(k));
        keysUp.set(static_cast<size_t>(k));
    }
    Runtime* rt = Runtime::CurrentOrNull();
    BuildFingers(rt ? rt->Time().unscaledDeltaTime : 0);
}

// Replays the frame's changes on top of the state left by the last frame, keeps those that alter
// it, then adds whatever is still needed to reach the frame's end state. With nothing held, two
// left presses in a row and `buttons` 0 at the end, the first press is kept, the second dropped,
// and a release is added at the pointer.
void Input::TakeChanges() {
    changes.clear();
    uint8_t state = held;
    std::vector<TouchPoint>& on = touchesOn;
    on.assign(touchesHeld.begin(), touchesHeld.end());
    auto touching = [](std::vector<TouchPoint>& list, int id) {
        return std::find_if(list.begin(), list.end(), [id](const TouchPoint& t) { return t.id == id; });
    };
    bool touchChanged = false;
    for (const PressChange& c : frame.changes) {
        if (c.source == PressChange::Source::Button) {
            uint8_t b = Bit(c.id);
            if (!b || ((state & b) != 0) == c.down) continue;
            // The test above let through only a change that differs from `state`, so flipping the
            // bit is enough.
            state ^= b;
        } else {
            auto it = touching(on, c.id);
            if ((it != on.end()) == c.down) continue;
            if (c.down) on.push_back({c.id, c.position});
            else on.erase(it);
            touchChanged = true;
        }
        changes.push_back(c);
    }
    for (int b = 0; b < MouseButton::Count; ++b) {
        bool wanted = frame.buttons & Bit(b);
        if (((state & Bit(b)) != 0) != wanted) changes.push_back({PressChange::Source::Button, b, wanted, frame.pointer});
    }
    std::vector<TouchPoint>& end = touchesAtEnd;
    end.assign(frame.touches.begin(), frame.touches.end());
    for (const TouchPoint& t : on)  // gone without its release: lifted where it was last seen
        if (touching(end, t.id) == end.end()) changes.push_back({PressChange::Source::Touch, t.id, false, t.position});
    for (const TouchPoint& t : end)
        if (touching(on, t.id) == on.end()) changes.push_back({PressChange::Source::Touch, t.id, true, t.position});
    // Worked out before the swap, while `touchesHeld` still has the touches from the end of the
    // last frame. `touchChanged` covers a tap that began and ended inside this frame, which
    // neither list shows.
    touchesInFrame = touchChanged || !touchesHeld.empty() || !end.empty();
    touchesHeld.swap(end);
    held = frame.buttons;
    // Built from the changes, not by comparing held states, so a tap inside one frame sets its bit
    // in both `down` and `up`.
    down = up = 0;
    for (const PressChange& c : changes)
        if (c.source == PressChange::Source::Button) (c.down ? down : up) |= Bit(c.id);
}

void Input::BuildFingers(float dt) {
    scratch.clear();
    // Each finger's place in the frame: the change that began or ended it, or
    // before every change for one that stays on the screen.
    std::vector<std::pair<ptrdiff_t, Finger>>& ordered = orderedFingers;
    ordered.clear();
    for (const Finger& old : fingers) {
        // It was reported as Up during the last frame, which is its final one.
        if (old.Up) continue;
        Finger f = old;
        f.Down = false;
        f.LastScreenPosition = old.ScreenPosition;
        f.Age = old.Age + dt;
        ordered.push_back({-1, f});
    }
    // The mouse with its left button held is a finger while no touch is used.
    bool mouseIsFinger = !touchesInFrame;
    for (size_t i = 0; i < changes.size(); ++i) {
        const PressChange& c = changes[i];
        bool touch = c.source == PressChange::Source::Touch;
        if (!touch && (!mouseIsFinger || c.id != MouseButton::Left)) continue;
        int index = touch ? c.id : -1;
        if (c.down) {
            Finger f;
            f.Index = index;
            f.IsMouse = !touch;
            f.Down = true;
            // The first frame's delta counts from the press: pressed at (100, 100) with the
            // pointer ending at (110, 100), it is (10, 0).
            f.StartScreenPosition = f.LastScreenPosition = f.ScreenPosition = c.position;
            // Asked once, at the press; the answer is copied along with the finger, so sliding off
            // the interface later does not change it.
            f.StartedOverGui = OverUI(c.position);
            ordered.push_back({static_cast<ptrdiff_t>(i), f});
            continue;
        }
        // Skips fingers already lifted, so when one id taps twice in a frame the second release
        // finds the second finger.
        auto it = std::find_if(ordered.begin(), ordered.end(),
                               [&](const auto& o) { return o.second.Index == index && !o.second.Up; });
        if (it == ordered.end()) continue;
        it->second.Up = true;
        it->second.ScreenPosition = c.position;
        // A finger from an earlier frame takes the place of its release; one that began in this
        // frame keeps the place of its press. If touch 5 lifts at change 0 and touch 6 lands at
        // change 1, 5 comes before 6.
        if (it->first < 0) it->first = static_cast<ptrdiff_t>(i);
    }
    // Stable, because the fingers that stay all share place -1 and should keep their order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [place, f] : ordered) {
        // The mouse finger ends here even with the button still held; another needs a new press.
        if (!f.Up && f.IsMouse && !mouseIsFinger) {
            f.Up = true;  // a touch took over from the mouse
            f.ScreenPosition = frame.pointer;
        } else if (!f.Up) {
            if (f.IsMouse) f.ScreenPosition = frame.pointer;
            for (const TouchPoint& t : frame.touches)
                if (!f.IsMouse && t.id == f.Index) f.ScreenPosition = t.position;
        }
        // Comes after the final position is known, so a lifted finger's delta reaches to where it
        // left.
        f.ScreenDelta = f.ScreenPosition - f.LastScreenPosition;
        f.ScaledDelta = f.ScreenDelta * ScalingFactor();
        scratch.push_back(f);
    }
    fingers.swap(scratch);
}

void Input::BeforeUpdate() {
    for (size_t i = 0; i < joysticks.size(); ++i) joysticks[i]->Track(fingers);
    SendPointerEvents();
    // Copies: listeners may feed or query input while they run.
    scratch = fingers;
    for (const Finger& f : scratch) {
        // Such a finger stays silent for its whole life, but Fingers() still lists it.
        if (f.StartedOverGui) continue;
        if (f.Down) fingerDown.Invoke(f);
        if (!f.Up) fingerUpdate.Invoke(f);
        else fingerUp.Invoke(f);
    }
}

GameObject* Input::ObjectUnder(const Vector2& pixel) const {
    Camera* cam = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Current();
    // With no camera or no physics world there is nothing to hit, which callers treat like empty
    // space.
    if (!cam || !world) return nullptr;
    Ray r = cam->ScreenPointToRay(pixel);
    auto hit = world->Raycast(r.origin, r.direction, cam->farClipPlane, Physics::DefaultRaycastLayers, true);
    return hit ? &hit->collider->GetGameObject() : nullptr;
}

void Input::HoverOver(GameObject* under) {
    // A destroyed object reads as null here, so it gets no OnMouseExit.
    if (hover.Get() == under) return;
    if (GameObject* old = hover.Get()) SendToLive(*old, "OnMouseExit", [](Component& c) { c.OnMouseExit(); });
    hover.Reset(under);
    if (under) SendToLive(*under, "OnMouseEnter", [](Component& c) { c.OnMouseEnter(); });
}

void Input::PressOn(const Vector2& pixel) {
    // Cleared first, so a press on empty space or on the interface leaves no earlier object to
    // receive drags or the release. The object itself comes from `hover`, which the caller has
    // just updated for this pixel.
    pressed.Reset();
    GameObject* h = hover.Get();
    if (!h || OverUI(pixel)) return;
    pressed.Reset(h);
    SendToLive(*h, "OnMouseDown", [](Component& c) { c.OnMouseDown(); });
}

void Input::Release() {
    GameObject* p = pressed.Get();
    if (!p) return;
    Ref<GameObject> keep(p);
    pressed.Reset();
    SendToLive(*p, "OnMouseUp", [](Component& c) { c.OnMouseUp(); });
    // Counts as a click only when the release is over the object that was pressed. Testing `keep`
    // matters when OnMouseUp destroys it: it and an empty `hover` would both be null and compare
    // equal.
    if (keep && hover.Get() == keep.Get())
        SendToLive(*keep, "OnMouseUpAsButton", [](Component& c) { c.OnMouseUpAsButton(); });
}

bool Input::SomethingHearsThePointerOver() const {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt && rt->ActiveScene().PointerOverListeners() > 0;
}

void Input::SendPointerEvents() {
    // Each press and release where it happened, then the pointer where it is now.
    bool pressedThisFrame = false, changed = false;
    for (const PressChange& c : changes) {
        if (c.source != PressChange::Source::Button || c.id != MouseButton::Left) continue;
        changed = true;
        // Looked up at the change's own position, since PressOn and Release both rely on `hover`.
        // Pressing on A and releasing over B in one frame gives A its OnMouseDown and OnMouseUp
        // but no OnMouseUpAsButton.
        HoverOver(ObjectUnder(c.position));
        if (c.down) {
            PressOn(c.position);
            pressedThisFrame = true;
        } else {
            Release();
        }
    }
    // After a press or release `hover` belongs to that change's position, so passing `changed`
    // forces a new look at where the pointer ended.
    FollowThePointer(changed);
    if (GameObject* h = hover.Get()) SendToLive(*h, "OnMouseOver", [](Component& c) { c.OnMouseOver(); });
    // Dragging starts the frame after the press and goes on while the button is held, even when
    // the pointer has left the object.
    if (GameObject* p = pressed.Get(); p && !pressedThisFrame && (held & Bit(MouseButton::Left)))
        SendToLive(*p, "OnMouseDrag", [](Component& c) { c.OnMouseDrag(); });
}

// What the pointer is over is looked up again only when it can have changed for
// someone who listens: after a press or a release, or when the pointer moved,
// while something hears the pointer over it. With no such listener what lies
// under the pointer matters to nobody, so no ray is cast at all.
void Input::FollowThePointer(bool pressedOrReleased) {
    if (!SomethingHearsThePointerOver()) {
        // Dropped without an OnMouseExit. Clearing `hoverFollowed` forces a lookup once a listener
        // appears, even if the pointer has not moved.
        hover.Reset();
        hoverFollowed = false;
        return;
    }
    if (hoverFollowed && !pressedOrReleased && frame.pointer == hoverPixel) return;
    hoverFollowed = true;
    hoverPixel = frame.pointer;
    HoverOver(ObjectUnder(frame.pointer));
}

// Lets go of scene objects without sending exit or release hooks. Held buttons, keys and fingers
// carry on into the next scene.
void Input::SceneUnloading(Scene&) {
    hover.Reset();
    hoverFollowed = false;
    pressed.Reset();
    joysticks.clear();
}

void Input::AddJoystick(Joystick& j) {
    // Registering twice must not make Track run twice a frame. The list holds bare pointers, so a
    // joystick has to be removed before it is destroyed.
    if (std::find(joysticks.begin(), joysticks.end(), &j) == joysticks.end()) joysticks.push_back(&j);
}
void Input::RemoveJoystick(Joystick& j) { std::erase(joysticks, &j); }

// ---- static queries -------------------------------------------------------------------------

Vector2 Input::MousePosition() {
    Input* in = Current();
    return in ? in->frame.pointer : Vector2(0);
}
bool Input::GetMouseButton(int b) {
    Input* in = Current();
    return in && (in->held & Bit(b));
}
bool Input::GetMouseButtonDown(int b) {
    Input* in = Current();
    return in && (in->down & Bit(b));
}
bool Input::GetMouseButtonUp(int b) {
    Input* in = Current();
    return in && (in->up & Bit(b));
}
Vector2 Input::MouseScrollDelta() {
    Input* in = Current();
    return in ? in->frame.scroll : Vector2(0);
}
bool Input::GetKey(Key k) {
    Input* in = Current();
    return in && k < Key::Count && in->keysHeld.test(static_cast<size_t>(k));
}
bool Input::GetKeyDown(Key k) {
    Input* in = Current();
    return in && k < Key::Count && in->keysDown.test(static_cast<size_t>(k));
}
bool Input::GetKeyUp(Key k) {
    Input* in = Current();
    return in && k < Key::Count && in->keysUp.test(static_cast<size_t>(k));
}
bool Input::AnyKeyDown() {
    Input* in = Current();
    // Mouse buttons count as well; touches do not.
    return in && (in->keysDown.any() || in->down);
}

const std::vector<Finger>& Input::Fingers() {
    Input* in = Current();
    // The contents are replaced at the next BeginFrame, so copy a Finger to keep it longer.
    return in ? in->fingers : NoFingers();
}
FingerEvent& Input::OnFingerUpdate() {
    Input* in = Current();
    return in ? in->fingerUpdate : Idle();
}
FingerEvent& Input::OnFingerDown() {
    Input* in = Current();
    return in ? in->fingerDown : Idle();
}
FingerEvent& Input::OnFingerUp() {
    Input* in = Current();
    return in ? in->fingerUp : Idle();
}

float Input::ScalingFactor() {
    Input* in = Current();
    float ref = in ? in->referenceDpi : 200.0f;
    // With a reference of 200 on a 400 dpi screen this is 0.5, so a drag of 100 pixels counts as
    // 50.
    return ref / Screen::Dpi();
}
void Input::SetReferenceDpi(float dpi) {
    // Zero and negative values are ignored, and without an Input installed the setting is lost.
    if (Input* in = Current(); in && dpi > 0) in->referenceDpi = dpi;
}

void Input::SetUIHitTest(std::function<bool(Vector2)> test) {
    // Needs an installed Input, otherwise the test is discarded. Until one is set, no pixel counts
    // as over the interface.
    if (Input* in = Current()) in->uiHitTest = std::move(test);
}
bool Input::IsPointerOverUI() {
    Input* in = Current();
    return in && in->OverUI(in->frame.pointer);
}
bool Input::IsOverUI(const Vector2& pixel) {
    Input* in = Current();
    return in && in->OverUI(pixel);
}

}  // namespace engine
