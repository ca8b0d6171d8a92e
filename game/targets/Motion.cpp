/*
 * Wraps the engine's tweens behind a small set of motions, each returning a Handle through which
 * delay, ease and completion can be chained. Transforms are taken by reference and the tweens run
 * later, under the tween manager that Install adds to the runtime. Kill and IsMoving work on a
 * transform, not on a single Handle.
 */
#include "game/targets/Motion.h"

#include "engine/tween/Tweens.h"

namespace Tessarin::Motion {

using engine::Transform;
using engine::Vector3;
namespace Tw = engine::Tweens;

Handle& Handle::OnComplete(std::function<void()> call) {
    // The callable is moved into the tween's callback, so it lives on after the Handle is gone.
    tween.OnComplete(engine::TweenCallback([c = std::move(call)] { c(); }));
    return *this;
}
Handle& Handle::SetDelay(float seconds) {
    tween.SetDelay(seconds);
    return *this;
}
Handle& Handle::SetEase(Ease ease) {
    // Translates the local enum to the engine's, which keeps engine ease names out of calling
    // code; a new value needs a case here.
    switch (ease) {
        case Ease::Linear: tween.SetEase(engine::Ease::Linear); break;
        case Ease::OutQuad: tween.SetEase(engine::Ease::OutQuad); break;
        case Ease::InOutQuad: tween.SetEase(engine::Ease::InOutQuad); break;
    }
    return *this;
}

Handle LocalJump(Transform& t, Vector3 end, float height, int jumps, float seconds) {
    return Handle(Tw::JumpLocal(t, end, height, jumps, seconds));
}
Handle Jump(Transform& t, Vector3 end, float height, int jumps, float seconds) {
    return Handle(Tw::Jump(t, end, height, jumps, seconds));
}
Handle LocalMove(Transform& t, Vector3 end, float seconds) { return Handle(Tw::MoveLocal(t, end, seconds)); }
Handle LocalMoveX(Transform& t, float x, float seconds) { return Handle(Tw::MoveLocalX(t, x, seconds)); }
Handle LocalMoveY(Transform& t, float y, float seconds) { return Handle(Tw::MoveLocalY(t, y, seconds)); }
Handle LocalMoveZ(Transform& t, float z, float seconds) { return Handle(Tw::MoveLocalZ(t, z, seconds)); }
Handle Move(Transform& t, Vector3 end, float seconds) { return Handle(Tw::Move(t, end, seconds)); }
Handle MoveY(Transform& t, float y, float seconds) { return Handle(Tw::MoveY(t, y, seconds)); }
Handle MoveAtSpeed(Transform& t, Vector3 end, float speed) {
    // Speed-based mode reads the third argument as units per second, so 10 units at speed 5 take 2
    // seconds. The linear ease keeps that speed constant along the way; a later SetEase would
    // replace it.
    Handle h(Tw::Move(t, end, speed).SetSpeedBased().SetEase(engine::Ease::Linear));
    return h;
}
Handle Rotate(Transform& t, Vector3 euler, float seconds) { return Handle(Tw::Rotate(t, euler, seconds)); }
Handle LookAt(Transform& t, Vector3 point, float seconds) { return Handle(Tw::LookAt(t, point, seconds)); }
Handle Scale(Transform& t, float uniform, float seconds) { return Handle(Tw::Scale(t, uniform, seconds)); }
Handle PunchScale(Transform& t, Vector3 punch, float seconds, int vibrato, float elasticity) {
    return Handle(Tw::PunchScale(t, punch, seconds, vibrato, elasticity));
}

void Kill(Transform& t) { Tw::Kill(t); }
bool IsMoving(const Transform& t) { return Tw::IsTweening(t); }

void Install(engine::Runtime& runtime) {
    // Repeated calls add no second manager.
    if (!runtime.Get<engine::TweenManager>()) runtime.AddSubsystem<engine::TweenManager>();
}

}  // namespace Tessarin::Motion
