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

uint8_t Bit(int button) { return button >= 0 && button < 8 ? static_cast<uint8_t>(1u << button) : 0; }

// Stand-ins when no input system is installed: nothing is ever pressed.
FingerEvent& Idle() {
    static FingerEvent e;
    return e;
}
const std::vector<Finger>& NoFingers() {
    static const std::vector<Finger> none;
    return none;
}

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
    if (isDown) {
        pending.buttons |= b;
        pending.buttonsPressed |= b;
    } else {
        pending.buttons &= static_cast<uint8_t>(~b);
        pending.buttonsReleased |= b;
    }
}

void Input::Scrolled(const Vector2& delta) { pending.scroll += delta; }

void Input::KeyChanged(Key key, bool isDown) {
    if (key == Key::None || key >= Key::Count) return;
    (isDown ? pending.keysDown : pending.keysUp).push_back(key);
}

void Input::TouchChanged(int id, const Vector2& pixel, bool isDown) {
    auto it = std::find_if(pending.touches.begin(), pending.touches.end(), [id](const TouchPoint& t) { return t.id == id; });
    if (!isDown) {
        if (it != pending.touches.end()) pending.touches.erase(it);
        return;
    }
    if (it != pending.touches.end()) it->position = pixel;
    else pending.touches.push_back(TouchPoint{id, pixel});
}

// ---- the frame ------------------------------------------------------------------------------

void Input::BeginFrame() {
    frame = pending;
    // What is held carries over to the next frame; what happened does not.
    pending.buttonsPressed = pending.buttonsReleased = 0;
    pending.scroll = {0, 0};
    pending.keysDown.clear();
    pending.keysUp.clear();

    uint8_t before = held;
    held = frame.buttons;
    down = static_cast<uint8_t>(frame.buttonsPressed | (held & ~before));
    up = static_cast<uint8_t>(frame.buttonsReleased | (before & ~held));
    keysDown.reset();
    keysUp.reset();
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

void Input::BuildFingers(float dt) {
    scratch.clear();
    auto place = [&](int index, bool mouse, const Vector2& pos) {
        auto old = std::find_if(fingers.begin(), fingers.end(), [&](const Finger& f) { return f.Index == index && !f.Up; });
        Finger f;
        f.Index = index;
        f.IsMouse = mouse;
        f.ScreenPosition = pos;
        if (old != fingers.end()) {
            f.StartScreenPosition = old->StartScreenPosition;
            f.LastScreenPosition = old->ScreenPosition;
            f.StartedOverGui = old->StartedOverGui;
            f.Age = old->Age + dt;
        } else {
            f.Down = true;
            f.StartScreenPosition = f.LastScreenPosition = pos;
            f.StartedOverGui = OverUI(pos);
        }
        f.ScreenDelta = f.ScreenPosition - f.LastScreenPosition;
        f.ScaledDelta = f.ScreenDelta * ScalingFactor();
        scratch.push_back(f);
    };
    for (const TouchPoint& t : frame.touches) place(t.id, false, t.position);
    if (frame.touches.empty() && (held & Bit(MouseButton::Left))) place(-1, true, frame.pointer);
    // Fingers that have gone stay one frame, marked Up.
    for (const Finger& old : fingers) {
        if (old.Up) continue;
        bool still = std::any_of(scratch.begin(), scratch.end(), [&](const Finger& f) { return f.Index == old.Index && !f.Up; });
        if (still) continue;
        Finger gone = old;
        gone.Up = true;
        gone.Down = false;
        gone.LastScreenPosition = old.ScreenPosition;
        gone.ScreenDelta = gone.ScaledDelta = {0, 0};
        scratch.push_back(gone);
    }
    fingers.swap(scratch);
}

void Input::BeforeUpdate() {
    for (size_t i = 0; i < joysticks.size(); ++i) joysticks[i]->Track(fingers);
    SendPointerEvents();
    // Copies: listeners may feed or query input while they run.
    scratch = fingers;
    for (const Finger& f : scratch) {
        if (f.StartedOverGui) continue;
        if (f.Down) fingerDown.Invoke(f);
        if (!f.Up) fingerUpdate.Invoke(f);
        else fingerUp.Invoke(f);
    }
}

void Input::SendPointerEvents() {
    GameObject* under = nullptr;
    Camera* cam = Camera::Main();
    PhysicsWorld* world = PhysicsWorld::Current();
    if (cam && world) {
        Ray r = cam->ScreenPointToRay(frame.pointer);
        if (auto hit = world->Raycast(r.origin, r.direction, cam->farClipPlane, Physics::DefaultRaycastLayers, true))
            under = &hit->collider->GetGameObject();
    }
    if (hover.Get() != under) {
        if (GameObject* old = hover.Get()) SendToLive(*old, "OnMouseExit", [](Component& c) { c.OnMouseExit(); });
        hover.Reset(under);
        if (under) SendToLive(*under, "OnMouseEnter", [](Component& c) { c.OnMouseEnter(); });
    }
    if (GameObject* h = hover.Get()) SendToLive(*h, "OnMouseOver", [](Component& c) { c.OnMouseOver(); });

    uint8_t left = Bit(MouseButton::Left);
    bool pressedNow = down & left;
    if (pressedNow) {
        pressed.Reset();
        GameObject* h = hover.Get();
        if (h && !OverUI(frame.pointer)) {
            pressed.Reset(h);
            SendToLive(*h, "OnMouseDown", [](Component& c) { c.OnMouseDown(); });
        }
    } else if (GameObject* p = pressed.Get(); p && (held & left)) {
        SendToLive(*p, "OnMouseDrag", [](Component& c) { c.OnMouseDrag(); });
    }
    if (GameObject* p = pressed.Get(); p && (up & left)) {
        Ref<GameObject> keep(p);
        pressed.Reset();
        SendToLive(*p, "OnMouseUp", [](Component& c) { c.OnMouseUp(); });
        if (keep && hover.Get() == keep.Get())
            SendToLive(*keep, "OnMouseUpAsButton", [](Component& c) { c.OnMouseUpAsButton(); });
    }
}

void Input::SceneUnloading(Scene&) {
    hover.Reset();
    pressed.Reset();
    joysticks.clear();
}

void Input::AddJoystick(Joystick& j) {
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
    return in && (in->keysDown.any() || in->down);
}

const std::vector<Finger>& Input::Fingers() {
    Input* in = Current();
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
    return ref / Screen::Dpi();
}
void Input::SetReferenceDpi(float dpi) {
    if (Input* in = Current(); in && dpi > 0) in->referenceDpi = dpi;
}

void Input::SetUIHitTest(std::function<bool(Vector2)> test) {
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
