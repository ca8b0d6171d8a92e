/*
 * Brings a tag to the progress bar by one of two routes, each ending in one UpdateProgressBar
 * call. Start takes the HUD route: wait, place a copy at the tag's screen point, hide the tag,
 * then chain two slides on the copy. GoToUi takes the world route, where the routine only prepares
 * the state and Update does the gliding and the finish.
 */
#include "game/cards/TagController.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/cards/ProgressBarController.h"
#include "game/extensions/Canvas.h"

namespace Tessarin {

using engine::Ref;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

ProgressBarController& Bar() {
    if (!ProgressBarController::Instance)
        throw engine::MissingReferenceError("a floating tag needs a ProgressBarController in the scene");
    return *ProgressBarController::Instance;
}

// The tween ends with its element, so the element's address serves its getter and setter.
engine::TweenHandle Slide(RectTransform& element, const Vector2& to, float seconds) {
    RectTransform* rect = &element;
    return engine::Tweens::AnchoredPositionTo(
        element, [rect] { return rect->AnchoredPosition(); }, [rect](Vector2 p) { rect->SetAnchoredPosition(p); }, to,
        seconds);
}

}  // namespace

void TagController::Start() { StartRoutine(ConvertToUiElement()); }

engine::Routine TagController::ConvertToUiElement() {
    co_await engine::WaitForSeconds(WorldSeconds);
    // The copy is made before the tag is hidden, and its slides belong to the copy, so they carry
    // on without the tag.
    FlyCopyToBar(Extentions::Canvas::GetScreenPosition(GetTransform()));
    // Last: hiding the tag ends this routine. The tag stays in the scene, hidden.
    GetGameObject().SetActive(false);
}

void TagController::FlyCopyToBar(const Vector2& screenPoint) {
    if (!uiTagPrefab) throw engine::MissingReferenceError("TagController.uiTagPrefab is not set");
    ProgressBarController& bar = Bar();
    // Made a child of the bar, so that the anchored position {0, 0} used as the final target is
    // measured from the copy's anchor within the bar.
    engine::GameObject& copy = GetScene().Instantiate(*uiTagPrefab, &bar.GetTransform());
    copy.GetTransform().SetPositionAndRotation({screenPoint.x, screenPoint.y, 0}, engine::IdentityRotation());
    Ref<RectTransform> rect(copy.GetComponent<RectTransform>());
    if (!rect) throw engine::MissingReferenceError("the tag's HUD copy has no RectTransform");
    // Read after the copy is placed, because the hop is relative: from {300, -200} it rises to
    // {300, -150}.
    Vector2 at = rect->AnchoredPosition();
    Slide(*rect, {at.x, at.y + HopUnits}, HopSeconds).SetEase(engine::Ease::OutQuad).OnComplete([rect] {
        if (!rect) return;
        // Started from the hop's completion so that the two slides follow one another instead of
        // both driving the same position. The copy may be destroyed between steps, so each
        // callback tests its reference first.
        Slide(*rect, {0, 0}, FlySeconds).OnComplete([rect] {
            if (!rect) return;
            // The bar is looked up again at landing; if it has gone, the copy is still removed but
            // nothing is counted.
            if (ProgressBarController::Instance) ProgressBarController::Instance->UpdateProgressBar();
            rect->GetScene().Destroy(rect->GetGameObject());
        });
    });
}

engine::Routine TagController::GoToUi() {
    co_await engine::WaitForSeconds(1);
    // A kinematic body is no longer moved by gravity, which would otherwise work against the
    // positions Update sets.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetKinematic(true);
    canLerp = true;
    initPos = GetTransform().Position();
}

void TagController::Update() {
    if (!canLerp) return;
    auto* barRect = Bar().GetComponent<RectTransform>();
    if (!barRect) throw engine::MissingReferenceError("the progress bar has no RectTransform");
    // Worked out anew each frame, so the glide follows a bar whose world point shifts, while the
    // start stays at initPos.
    Vector3 target = Extentions::Canvas::GetOverlayToWorldPosition(*barRect, {0, 2, 0}, {0, 1, 0});
    GetTransform().SetPosition(initPos + (target - initPos) * std::clamp(lerpTimer, 0.0f, 1.0f));
    // Advanced after the move: with frames of 0.25 seconds the tag is placed at 0, 0.25, 0.5 and
    // 0.75 of the way, and the fourth frame ends the glide.
    lerpTimer += engine::Time::DeltaTime();
    if (lerpTimer < 1) return;
    // Cleared before counting, so a further Update before the tag is gone returns early and cannot
    // count it twice.
    canLerp = false;
    lerpTimer = 0;
    Bar().UpdateProgressBar();
    GetScene().Destroy(GetGameObject());
}

}  // namespace Tessarin
