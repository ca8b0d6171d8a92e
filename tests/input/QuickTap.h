#pragma once
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace GameTest {

// A quick tap: the press and the release reach the game inside one frame,
// as a real mouse click, a quick finger or a slow frame gives them.
inline void QuickTap(engine::Runtime& rt, engine::Vector2 at) {
    auto* input = rt.Get<engine::Input>();
    input->PointerMoved(at);
    input->ButtonChanged(engine::MouseButton::Left, true);
    input->ButtonChanged(engine::MouseButton::Left, false);
    rt.Step(1.0f / 60);
}

// Frames of 1/60 s until `seconds` of game clock have passed.
inline void Wait(engine::Runtime& rt, float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) rt.Step(1.0f / 60);
}

}  // namespace GameTest
