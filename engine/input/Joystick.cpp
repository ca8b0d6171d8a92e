/*
 * Turns one finger's offset from a centre into a stick deflection. Enabling registers the stick
 * with the runtime's Input; disabling unregisters it and lets go of the finger. Track keeps
 * following the finger that holds the stick, or looks for one that has just touched down in reach.
 */
#include "engine/input/Joystick.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

namespace engine {

Vector2 Joystick::Centre() const {
    Vector3 p = GetTransform().Position();
    return {p.x, p.y};
}

namespace {
Input* InputOf(const Component& c) {
    Runtime* rt = c.GetScene().GetRuntime();
    return rt ? rt->Get<Input>() : nullptr;
}
}  // namespace

void Joystick::OnEnable() {
    if (Input* in = InputOf(*this)) in->AddJoystick(*this);
}

void Joystick::OnDisable() {
    if (Input* in = InputOf(*this)) in->RemoveJoystick(*this);
    finger = kNone;
    value = {0, 0};
}

void Joystick::Track(const std::vector<Finger>& fingers) {
    const Finger* mine = nullptr;
    for (const Finger& f : fingers)
        if (f.Index == finger && !f.Up) mine = &f;
    // When the holding finger is gone, the stick resets and another finger may take it in this
    // same call.
    if (!mine) {
        finger = kNone;
        value = {0, 0};
        for (const Finger& f : fingers) {
            if (!f.Down || f.Up) continue;
            float reach = areaRadius > 0 ? areaRadius : radius;
            if (glm::length(f.ScreenPosition - Centre()) > reach) continue;
            finger = f.Index;
            origin = floating ? f.ScreenPosition : Centre();
            mine = &f;
            break;
        }
        if (!mine) return;
    }
    if (!floating) origin = Centre();
    Vector2 v = radius > 0 ? (mine->ScreenPosition - origin) / radius : Vector2(0);
    // With radius 100, an offset of 300 pixels gives length 3 and is scaled back to 1; 5 pixels
    // give 0.05, which a dead zone of 0.1 turns into zero.
    float len = glm::length(v);
    if (len > 1) v /= len;
    value = len < deadZone ? Vector2(0) : v;
}

}  // namespace engine
