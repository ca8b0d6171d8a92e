#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

namespace Tessarin::Extentions {

// Simple flights of one object to another, outside the tween library.
class Tween {
public:
    // A routine (start it on a component) that frees `self` from its parent and
    // swings it to `target`'s current place over `time` seconds of game time, then
    // hangs it under `target` where it is. The last frame stops short of the
    // target rather than snapping onto it. A time of 0 or less (or not a number)
    // hangs it under `target` at once instead of never arriving.
    static engine::Routine LinearTween(engine::Ref<engine::Transform> self, engine::Ref<engine::Transform> target,
                                       float time);
    // One frame's step of `self` straight at `target` at `speed` units a second,
    // landing exactly on it when the step would reach or pass it; with `lookAt`
    // it also turns to face `target`.
    static void Follow(engine::Transform& self, const engine::Transform& target, float speed, bool lookAt);
};

}  // namespace Tessarin::Extentions
