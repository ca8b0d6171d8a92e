/*
 * An obstacle loops its spinning or sliding motion until the player comes near, then leaves the
 * aiming lists, drops and is destroyed. OnEnable and OnDisable keep the static list of live
 * obstacles in step, and a sinking obstacle stays in it until it is disabled.
 */
#include "game/targets/ObstacleController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/player/PlayerController.h"
#include "game/targets/TargetHolder.h"

namespace Tessarin {

using namespace engine;

void ObstacleController::OnEnable() { live.emplace_back(*this); }

void ObstacleController::OnDisable() {
    auto it = std::find_if(live.begin(), live.end(), [this](const auto& o) { return o.Get() == this; });
    if (it != live.end()) live.erase(it);
}

void ObstacleController::Start() { StartMotion(); }

void ObstacleController::Update() {
    if (sinking) return;
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    // Only z counts: with the player at 20, an obstacle at 24.9 sinks and one at 25 waits. One
    // already behind the player sinks too.
    if (GetTransform().Position().z < player->GetTransform().Position().z + SinkDistance) Sink();
}

void ObstacleController::StartMotion() {
    switch (Data.Type) {
        case ObstacleType::SYLINDIR:
            // A full turn ends in the pose it began with, so restarting the loop shows no jump.
            Tweens::RotateLocal(*cylindirTR, {0, 360, 0}, 2, RotateMode::FastBeyond360).SetLoops(-1, LoopType::Restart);
            break;
        case ObstacleType::SAW: SpinSaw(); break;
        case ObstacleType::SAWLINE:
            // The slide starts from the blade's current place, so it is put at -1 first; each pass
            // to 1 or back takes 3 seconds.
            sawTR->SetLocalPosition({-1, 0, 0});
            SpinSaw();
            Tweens::MoveLocalX(*sawTR, 1, 3).SetLoops(-1, LoopType::Yoyo);
            break;
    }
}

void ObstacleController::SpinSaw() {
    Tweens::RotateLocal(*sawTR, {0, 0, -360}, 2, RotateMode::FastBeyond360).SetLoops(-1, LoopType::Restart);
}

// Sinks once: the character has come close, so the obstacle drops away and goes.
void ObstacleController::Sink() {
    // Set at once, so later updates during the delay and the drop don't start a second sinking.
    sinking = true;
    if (auto* holder = TargetHolder::Instance.Get()) {
        // Leaving both lists before the drop keeps bombs from picking an obstacle on its way out.
        TargetHolder::RemoveFirst(holder->targets, GetTransform());
        TargetHolder::RemoveFirst(holder->containers, GetTransform());
    }
    Transform& self = GetTransform();
    Tweens::MoveY(self, -2, 0.5f).SetDelay(0.5f).OnComplete([this] {
        Tweens::Kill(GetTransform());
        GetScene().Destroy(GetGameObject());
    });
}

}  // namespace Tessarin
