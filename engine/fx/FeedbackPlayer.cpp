/*
 * Plays a list of delayed steps against a game-time clock and fades the flash they leave on
 * renderers. Start resets the clock and runs what is already due; Update advances it and runs the
 * rest as their delays pass. The flash has a clock of its own, so it goes on fading after the
 * sequence ends or is stopped.
 */
#include "engine/fx/FeedbackPlayer.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Haptics.h"

namespace engine {

void FeedbackPlayer::Play() { Start(nullptr); }

void FeedbackPlayer::PlayAt(const Vector3& place) {
    GetTransform().SetPosition(place);
    Start(nullptr);
}

void FeedbackPlayer::PlayOn(GameObject& on) {
    GetTransform().SetPosition(on.GetTransform().Position());
    Start(&on);
}

void FeedbackPlayer::Start(GameObject* on) {
    subject.Reset(on);
    done.assign(steps.size(), false);
    elapsed = 0;
    playing = true;
    RunDueSteps();  // steps without a delay happen at once
}

void FeedbackPlayer::Stop() { playing = false; }

void FeedbackPlayer::Update() {
    float dt = Time::DeltaTime();
    // Comes before the due steps, so a flash started in this Update is not aged by the same dt.
    FadeFlash(dt);
    if (!playing) return;
    elapsed += dt;
    RunDueSteps();
}

void FeedbackPlayer::RunDueSteps() {
    bool pending = false;
    // `steps` can change length after Start has sized `done`; steps appended meanwhile wait for
    // the next Start.
    for (size_t i = 0; i < steps.size() && i < done.size(); ++i) {
        if (done[i]) continue;
        if (steps[i].delay > elapsed) {
            pending = true;
            continue;
        }
        // Marked before it runs: a step that restarts this player makes Start refill `done`, and
        // marking afterwards would cross off a step of the new run.
        done[i] = true;
        Run(steps[i], i);
        if (!playing) return;  // a step may have stopped or restarted this player
    }
    playing = pending;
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
            // The main camera stands in only for a target without an anchor.
            if (!shake && !step.target.GetAnchor())
                if (Camera* main = Camera::Main()) shake = main->GetGameObject().GetComponent<CameraShake>();
            if (shake) shake->Shake(step.amplitude, step.duration);
            else Debug::LogWarning("feedback \"{}\" step {}: no camera shake to play", name, index);
            return;
        }
        case FeedbackKind::Flash: return Flash(step, index);
    }
    Debug::LogWarning("feedback \"{}\" step {}: unknown kind {}", name, index, static_cast<int>(step.kind));
}

// A flash without a target played at a place rather than on a subject has nothing to light up, and is no fault.
void FeedbackPlayer::Flash(const FeedbackStep& step, size_t index) {
    GameObject* on = step.target ? &step.target->GetGameObject() : subject.Get();
    if (!on) {
        if (step.target.GetAnchor())
            Debug::LogWarning("feedback \"{}\" step {}: the object to flash is gone", GetGameObject().Name(), index);
        return;
    }
    // Renderers outside the new object would otherwise stay lit, since nothing fades them once
    // they leave `lit`.
    for (auto& r : lit)
        if (r) r->flash = 0;
    lit.clear();
    for (MeshRenderer* r : on->GetComponentsInChildren<MeshRenderer>()) lit.emplace_back(r);
    flashStrength = Clamp(step.amplitude, 0.0f, 1.0f);
    flashLength = std::max(step.duration, 0.0f);
    flashElapsed = 0;
    FadeFlash(0);
}

void FeedbackPlayer::FadeFlash(float dt) {
    if (lit.empty()) return;
    flashElapsed += dt;
    // With strength 0.8 and length 0.2, at 0.1 s `left` is 0.5 and the renderers get 0.8 × 0.25 =
    // 0.2; at 0.2 s they get 0 before `lit` is emptied.
    float left = flashLength > 0 ? 1 - flashElapsed / flashLength : 0;
    float now = left > 0 ? flashStrength * left * left : 0;  // bright at once, easing out
    for (auto& r : lit)
        if (r) r->flash = now;
    if (now <= 0) lit.clear();
}

}  // namespace engine
