#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

// The motions the bombs, containers and the finish zone use, in one place, so
// the gameplay code reads as choreography and not as tween bookkeeping.
namespace Tessarin::Motion {

enum class Ease { Linear, OutQuad, InOutQuad };
// What a motion uses when none is named.
inline constexpr Ease DefaultEase = Ease::OutQuad;

struct Tween;

// A running motion; chain its completion with OnComplete.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<Tween> t) : tween(std::move(t)) {}
    Handle& OnComplete(std::function<void()> call);
    Handle& SetDelay(float seconds);
    Handle& SetEase(Ease ease);
    bool IsActive() const;

private:
    std::shared_ptr<Tween> tween;
};

Handle LocalJump(engine::Transform& t, engine::Vector3 end, float height, int jumps, float seconds);
Handle Jump(engine::Transform& t, engine::Vector3 end, float height, int jumps, float seconds);
Handle LocalMove(engine::Transform& t, engine::Vector3 end, float seconds);
Handle LocalMoveX(engine::Transform& t, float x, float seconds);
Handle LocalMoveY(engine::Transform& t, float y, float seconds);
Handle Move(engine::Transform& t, engine::Vector3 end, float seconds);
Handle MoveY(engine::Transform& t, float y, float seconds);
// Travels at `speed` units per second whatever the distance.
Handle MoveAtSpeed(engine::Transform& t, engine::Vector3 end, float speed);
Handle Rotate(engine::Transform& t, engine::Vector3 eulerDegrees, float seconds);
Handle LookAt(engine::Transform& t, engine::Vector3 worldPoint, float seconds);
Handle Scale(engine::Transform& t, float uniform, float seconds);
Handle PunchScale(engine::Transform& t, engine::Vector3 punch, float seconds, int vibrato, float elasticity);
// Any number: `set` receives each new value. The motion belongs to `owner`.
Handle Float(engine::Transform& owner, float from, float to, float seconds, std::function<void(float)> set);

// Stops every motion of `t` without completing it (their completions never run).
void Kill(engine::Transform& t);
// How many motions of `t` are running (for tests).
int Count(const engine::Transform& t);

// The frame driver; the game installs one per runtime.
void Install(engine::Runtime& runtime);

}  // namespace Tessarin::Motion
