/*
 * Counts each call once, then plays every feedback target found on the object and below it.
 */
#include "game/core/NamedFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/fx/FeedbackTarget.h"

namespace Tessarin::Main {

void NamedFeedback::PlayFeedbacks() {
    ++plays;
    for (auto* target : GetGameObject().GetComponentsInChildren<engine::IFeedbackTarget>()) target->PlayFeedback();
}

}  // namespace Tessarin::Main
