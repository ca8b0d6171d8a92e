/*
 * Runs a list of feedback steps, each once its delay has passed, and forgets none until all have
 * run or Stop() is called. Play() resets the shared `done` flags and clock and makes a first pass
 * itself; Update() makes the later passes and hands due steps to Run().
 */
#include "engine/fx/FeedbackPlayer.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Haptics.h"

namespace engine {

void FeedbackPlayer::Play() {
    done.assign(steps.size(), false);
    elapsed = 0;
    playing = true;
    Update();  // steps without a delay happen at once
    // Update() has just added this frame's time, which passed before Play(); without the reset
    // every delay would end early.
    elapsed = 0;
}

void FeedbackPlayer::Stop() { playing = false; }

void FeedbackPlayer::Update() {
    if (!playing) return;
    bool pending = false;
    for (size_t i = 0; i < steps.size() && i < done.size(); ++i) {
        if (done[i]) continue;
        if (steps[i].delay > elapsed) {
            pending = true;
            continue;
        }
        done[i] = true;
        Run(steps[i], i);
        if (!playing) return;  // a step may have stopped or restarted this player
    }
    playing = pending;
    // Time is added after the checks. With a delay of 0.1 and frames of 0.04, later passes see 0,
    // 0.04, 0.08 and 0.12, so the step runs in the fourth.
    elapsed += Time::DeltaTime();
}

void FeedbackPlayer::Run(const FeedbackStep& step, size_t index) {
    const std::string& name = GetGameObject().Name();
    switch (step.kind) {
        case FeedbackKind::Play: {
            auto* t = dynamic_cast<IFeedbackTarget*>(step.target.Get());
            if (t) t->PlayFeedback();
            else Debug::LogWarning("feedback \"{}\" step {}: the target is missing or cannot be played", name, index);
            return;
        }
        case FeedbackKind::Haptics: Haptics::Pulse(step.amplitude, step.duration); return;
        case FeedbackKind::CameraShake: {
            auto* shake = dynamic_cast<CameraShake*>(step.target.Get());
            // Only a target without an anchor falls back to the main camera; one of the wrong type
            // ends in the warning.
            if (!shake && !step.target.GetAnchor())
                if (Camera* main = Camera::Main()) shake = main->GetGameObject().GetComponent<CameraShake>();
            if (shake) shake->Shake(step.amplitude, step.duration);
            else Debug::LogWarning("feedback \"{}\" step {}: no camera shake to play", name, index);
            return;
        }
    }
    Debug::LogWarning("feedback \"{}\" step {}: unknown kind {}", name, index, static_cast<int>(step.kind));
}

}  // namespace engine
