/*
 * Moves a tag up and shrinks it over the same lifetime, then destroys it when the shrinking
 * completes.
 */
#include "game/targets/FloatingTag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"

namespace Tessarin {

void FloatingTag::Start() {
    auto& t = GetTransform();
    engine::Vector3 up = t.Position() + engine::Vector3{0, rise, 0};
    engine::Tweens::Move(t, up, lifetime);
    // The callback holds a Ref, so a tag already destroyed by then is left alone.
    engine::Ref<engine::GameObject> self(GetGameObject());
    engine::Tweens::Scale(t, 0.01f, lifetime).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (self) self->GetScene().Destroy(*self);
    });
}

}  // namespace Tessarin
