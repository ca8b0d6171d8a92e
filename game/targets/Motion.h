#pragma once
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

// The motions the bombs, containers and the finish zone use, in one place, so
// the gameplay code reads as choreography.
namespace Tessarin::Motion {

enum class Ease { Linear, OutQuad, InOutQuad };

// A running motion; chain its completion with OnComplete.
class Handle {
public:
    Handle() = default;
    explicit Handle(engine::TweenHandle h) : tween(h) {}
    Handle& OnComplete(std::function<void()> call);
    Handle& SetDelay(float seconds);
    Handle& SetEase(Ease ease);
    bool IsActive() const { return tween.IsActive(); }

private:
    engine::TweenHandle tween;
};

Handle LocalJump(engine::Transform& t, engine::Vector3 end, float height, int jumps, float seconds);
Handle Jump(engine::Transform& t, engine::Vector3 end, float height, int jumps, float seconds);
Handle LocalMove(engine::Transform& t, engine::Vector3 end, float seconds);
Handle LocalMoveX(engine::Transform& t, float x, float seconds);
Handle LocalMoveY(engine::Transform& t, float y, float seconds);
Handle LocalMoveZ(engine::Transform& t, float z, float seconds);
Handle Move(engine::Transform& t, engine::Vector3 end, float seconds);
Handle MoveY(engine::Transform& t, float y, float seconds);
// Travels at `speed` units per second whatever the distance.
Handle MoveAtSpeed(engine::Transform& t, engine::Vector3 end, float speed);
Handle Rotate(engine::Transform& t, engine::Vector3 eulerDegrees, float seconds);
Handle LookAt(engine::Transform& t, engine::Vector3 worldPoint, float seconds);
Handle Scale(engine::Transform& t, float uniform, float seconds);
Handle PunchScale(engine::Transform& t, engine::Vector3 punch, float seconds, int vibrato, float elasticity);

// Stops every motion of `t` without completing it (their completions never run).
void Kill(engine::Transform& t);
bool IsMoving(const engine::Transform& t);

// Makes sure the runtime runs motions (the engine's tween manager).
void Install(engine::Runtime& runtime);

}  // namespace Tessarin::Motion
