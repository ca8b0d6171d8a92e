#include "game/targets/ObstacleController.h"

#include "engine/core/GameObject.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

using namespace engine;

void ObstacleController::Start() { StartMotion(); }

void ObstacleController::Update() {
    if (sinking) return;
    PlayerController* player = PlayerController::Instance.Get();
    if (!player) return;
    if (GetTransform().Position().z < player->GetTransform().Position().z + SinkDistance) Sink();
}

void ObstacleController::StartMotion() {}
void ObstacleController::Sink() { sinking = true; }

}  // namespace Tessarin
