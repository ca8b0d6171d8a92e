/*
 * Turns arriving tags into bar progress and full bars into bomb upgrades. Each tag raises the
 * stored rate at once, while the image follows in a short tween; only when that tween completes is
 * the rate tested for a full bar, which then empties and calls the bomb stack. Apart from that,
 * transition events hide and show the bar's children, and the two pictures are chosen from a bomb
 * level.
 */
#include "game/cards/ProgressBarController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/Picture.h"
#include "engine/tween/Tweens.h"
#include "game/bombs/BombStackController.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/player/PlayerController.h"

namespace Tessarin {

using engine::Ref;

void ProgressBarController::CheckFields(engine::FieldCheck& check) {
    for (size_t i = 0; i < bgSprites.size(); ++i)
        engine::Pictures::Check(check, "bgSprites[" + std::to_string(i) + "]", bgSprites[i], "the bar shows a plain colour");
}

void ProgressBarController::Start() {
    started = true;
    Subscribe();
    UpdateSprites(Main::Services::GetInt("BombLevel", 0));
}

// Subscriptions wait for Start; a bar switched off and on again takes them up again.
void ProgressBarController::OnEnable() {
    if (started) Subscribe();
}

void ProgressBarController::OnDisable() { Unsubscribe(); }

void ProgressBarController::Subscribe() {
    // Start and OnEnable can both lead here; the flag keeps each listener from being added twice.
    if (subscribed) return;
    subscribed = true;
    PlayerController::OnTransitionStarted.AddListener(this, &ProgressBarController::CloseProgressBar);
    PlayerController::OnTransitionEnded.AddListener(this, &ProgressBarController::OpenProgressBar);
}

void ProgressBarController::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    PlayerController::OnTransitionStarted.RemoveListener(this, &ProgressBarController::CloseProgressBar);
    PlayerController::OnTransitionEnded.RemoveListener(this, &ProgressBarController::OpenProgressBar);
}

bool ProgressBarController::IsFull(float rate) {
    // Near 1 the tolerance is 0.000001, which absorbs rounding in the summed steps: 0.9999995
    // counts as full, while 34 tags, about 0.971, do not.
    float tolerance = std::max(1e-6f * std::max(std::abs(rate), 1.0f), 8 * std::numeric_limits<float>::denorm_min());
    return std::abs(1 - rate) < tolerance || rate > 1;
}

void ProgressBarController::UpdateProgressBar() {
    ++Main::RunTally::tagsCollected;
    currentFillRate += TagStep;
    if (!fillImage) throw engine::MissingReferenceError("ProgressBarController.fillImage is not set");
    Ref<engine::Image> fill = fillImage;
    // The callback may run after the bar is gone, so it holds a Ref and tests it first. It reads
    // the rate at completion, not the tween's target, so a tag that arrived meanwhile is included.
    Ref<ProgressBarController> self(this);
    engine::Tweens::FillAmountTo(
        *fill, [fill] { return fill->FillAmount(); }, [fill](float v) { fill->SetFillAmount(v); }, currentFillRate,
        FillSeconds)
        .OnComplete([self] {
            if (self && IsFull(self->currentFillRate)) self->Filled();
        });
}

// The bar empties before the bombs are asked to move up, so a stack that cannot
// (none in the scene) leaves a bar that still counts from empty.
void ProgressBarController::Filled() {
    // Progress beyond 1 is dropped, not carried over. The reset also makes a fill tween that
    // completes later find the bar no longer full, so one filling upgrades the bombs once.
    currentFillRate = 0;
    Ref<engine::Image> fill = fillImage;
    if (fill)
        engine::Tweens::FillAmountTo(
            *fill, [fill] { return fill->FillAmount(); }, [fill](float v) { fill->SetFillAmount(v); }, 0.0f,
            FillSeconds);
    if (!BombStackController::Instance) throw engine::MissingReferenceError("no BombStackController to upgrade");
    BombStackController::Instance->UpgradeAllBombs(false);
}

void ProgressBarController::UpdateSprites(int level) {
    // Without pictures `last` would be -1, and std::clamp needs its upper bound to be no lower
    // than 0 here.
    if (bgSprites.empty()) return;
    int last = static_cast<int>(bgSprites.size()) - 1;
    // With four pictures `last` is 3: level 2 shows pictures 2 and 3, level 3 shows picture 3
    // twice, and a negative level is held to picture 0.
    auto picture = [&](int l) { return bgSprites[static_cast<size_t>(std::clamp(l, 0, last))]; };
    if (bottomImage) bottomImage->SetSprite(picture(level));
    // level + 1 would overflow at the largest level; that level is past the last picture anyway.
    if (topImage) topImage->SetSprite(picture(level < last ? level + 1 : last));
}

void ProgressBarController::ShowParts(bool show) {
    // Only the children are switched, not the bar's own object, so hiding them does not itself
    // disable this component and drop the listener that shows them again.
    for (engine::Transform* child : GetTransform().Children()) child->GetGameObject().SetActive(show);
}

void ProgressBarController::OpenProgressBar() { ShowParts(true); }

void ProgressBarController::CloseProgressBar() { ShowParts(false); }

}  // namespace Tessarin
