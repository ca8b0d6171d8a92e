/*
 * Moves one transform to another, either as a routine that runs over many frames and reads the
 * target's place anew in each, or by one step per call.
 */
#include "game/extensions/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Tessarin::Extentions {

using engine::Ref;
using engine::Transform;
using engine::Vector3;

namespace {
bool Flying(const Ref<Transform>& self) {
    return self && !self->GetGameObject().IsDestroyed() && self->GetScene().IsRunning();
}
}  // namespace

engine::Routine Tween::LinearTween(Ref<Transform> self, Ref<Transform> target, float time) {
    if (!self) co_return;
    Vector3 start = self->Position();
    self->SetParent(nullptr, true);
    // The timer is the fraction flown. Position is set before it grows, so a 1 s flight with 0.25
    // s frames uses 0, 0.25, 0.5 and 0.75.
    for (float timer = 0; time > 0 && timer < 1;) {
        if (!Flying(self)) break;
        if (!target) throw engine::MissingReferenceError("the object flown to is gone");
        self->SetPosition(engine::SlerpVector(start, target->Position(), timer));
        timer += engine::Time::DeltaTime() / time;
        co_await engine::NextFrame();
    }
    if (!self || self->GetGameObject().IsDestroyed()) co_return;
    self->SetParent(target.Get(), true);
}

void Tween::Follow(Transform& self, const Transform& target, float speed, bool lookAt) {
    float step = speed * engine::Time::DeltaTime();
    Vector3 from = self.Position(), to = target.Position();
    float distance = glm::length(to - from);
    // The zero test also guards the division below. A negative speed takes the other branch and
    // backs away.
    if (distance == 0 || (step >= 0 && distance <= step))
        self.SetPosition(to);
    else
        self.SetPosition(from + (to - from) / distance * step);
    if (lookAt) self.LookAt(target);
}

}  // namespace Tessarin::Extentions
