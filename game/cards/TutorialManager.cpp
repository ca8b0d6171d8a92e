/*
 * Runs the drag tutorial's looping pointer. StartTutorial1 turns the first holding slot and the
 * first platform into screen points through the main camera, then loops the finger between them
 * until FinishTutorial1 stops it. The zone, the player and the camera must therefore exist before
 * the start.
 */
#include "game/cards/TutorialManager.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/cards/TransitionPhaseController.h"
#include "game/player/PlayerController.h"

namespace Tessarin::Tutorial {

namespace {
// Drops the depth that WorldToScreenPoint returns in z, so the finger moves in the flat plane of
// its overlay canvas.
engine::Vector3 OnScreen(const engine::Camera& cam, const engine::Transform& t) {
    engine::Vector3 p = cam.WorldToScreenPoint(t.Position());
    return {p.x, p.y, 0};
}
}  // namespace

void TutorialManager::StartTutorial1() {
    // Every check comes before the finger is touched, so a throw leaves the pointer as it was.
    if (!finger) throw engine::MissingReferenceError("TutorialManager has no finger to point with");
    auto& zone = TransitionPhaseController::Instance;
    auto& player = PlayerController::Instance;
    if (!zone || zone->cardSlots.empty() || !zone->cardSlots[0])
        throw engine::MissingReferenceError("the tutorial's pointer needs the transition zone's first holding slot");
    if (!player || player->platforms.empty() || !player->platforms[0])
        throw engine::MissingReferenceError("the tutorial's pointer needs the first platform");
    auto* cam = engine::Camera::Main();
    if (!cam) throw engine::MissingReferenceError("no camera to point through");
    engine::Vector3 from = OnScreen(*cam, *zone->cardSlots[0]), to = OnScreen(*cam, *player->platforms[0]);
    // A repeated start would otherwise leave the earlier endless tween pulling the same finger.
    engine::Tweens::Kill(*finger);
    finger->GetGameObject().SetActive(true);
    // Move is given only the target, so the starting point has to be set first.
    finger->SetPosition(from);
    engine::Tweens::Move(*finger, to, PointSeconds).SetLoops(-1, engine::LoopType::Restart);
}

void TutorialManager::FinishTutorial1() {
    if (!finger) return;
    // The tween loops without end, so hiding the finger alone would not stop it.
    engine::Tweens::Kill(*finger);
    finger->GetGameObject().SetActive(false);
}

bool TutorialManager::IsPointing() const { return finger && finger->GetGameObject().ActiveSelf(); }

}  // namespace Tessarin::Tutorial
