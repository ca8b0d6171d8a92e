/*
 * Runs a small state machine and turns its current state into an offset on a transform. Each
 * Evaluate picks a starting state if none was entered, takes at most one transition, advances the
 * state's clock, follows `exitTo` when a state that does not loop has ended, and hands the result
 * to Apply. Apply computes the pose from the clock alone, and remembers the offset it added so
 * that the next call can take it out again.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Registry.h"

namespace engine {

namespace {
constexpr float TwoPi = 2 * glm::pi<float>();
float Smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

void Animator::OnEnable() { LiveList<Animator>::Add(this); }
void Animator::OnDisable() { LiveList<Animator>::Remove(this); }

float Animator::GetFloat(const std::string& name) const {
    auto it = floats.find(name);
    return it == floats.end() ? 0.0f : it->second;
}

const AnimatorState* Animator::Find(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

Transform& Animator::Target() const { return target ? *target : GetTransform(); }

void Animator::Enter(const std::string& name) {
    current = name;
    stateTime = 0;
}

void Animator::Play(const std::string& stateName) {
    if (!Find(stateName)) {
        Debug::LogWarning("animator on \"{}\" has no state \"{}\"", GetGameObject().Name(), stateName);
        return;
    }
    // Keeps the first Evaluate from replacing this state with the default one.
    entered = true;
    Enter(stateName);
}

void Animator::Evaluate(float dt) {
    if (!entered) {
        entered = true;
        if (!defaultState.empty() && Find(defaultState)) Enter(defaultState);
        else if (!states.empty()) Enter(states.front().name);
    }
    // List order is priority: the first transition whose conditions hold ends the search.
    for (const auto& tr : transitions) {
        if (!tr.from.empty() && tr.from != current) continue;
        if (!tr.trigger.empty() && !IsTriggerSet(tr.trigger)) continue;
        // Equality counts as below: at a threshold of 0.5, a value of 0.5 passes only when `above`
        // is false.
        if (!tr.parameter.empty() && (GetFloat(tr.parameter) > tr.threshold) != tr.above) continue;
        // A parameter condition can hold for many frames, so one leading to the current state
        // would restart it every time. A trigger is used up, so it may restart the state.
        if (tr.trigger.empty() && (tr.parameter.empty() || tr.to == current)) continue;
        if (!tr.trigger.empty()) ResetTrigger(tr.trigger);
        if (Find(tr.to)) Enter(tr.to);
        break;
    }
    const AnimatorState* state = Find(current);
    float rate = speed;
    if (state && !state->speedParameter.empty()) rate *= GetFloat(state->speedParameter);
    stateTime += dt * rate;
    if (state && !state->loop && stateTime >= state->duration && !state->exitTo.empty() && Find(state->exitTo)) {
        std::string next = state->exitTo;
        Enter(next);
        state = Find(next);
    }
    Apply(state);
}

void Animator::Apply(const AnimatorState* state) {
    Vector3 pos{0, 0, 0}, scale{1, 1, 1};
    Quaternion rot{1, 0, 0, 0};
    if (state) {
        float d = std::max(state->duration, 1e-3f);
        // Looping, a time of 5 with duration 2 gives phase 0.5; otherwise the phase stops at 1,
        // which holds the last pose.
        float phase = state->loop ? std::fmod(stateTime, d) / d : std::min(stateTime / d, 1.0f);
        float amp = state->amplitude;
        // Strength is capped at 1 but the rate in Evaluate is not: a parameter of 3 plays three
        // times as fast, no larger.
        if (!state->speedParameter.empty()) amp *= std::min(1.0f, std::abs(GetFloat(state->speedParameter)));
        switch (state->motion) {
            case AnimationMotion::Still: break;
            case AnimationMotion::Run:
                pos.y = 0.12f * amp * std::abs(std::sin(TwoPi * phase));
                rot = AngleAxis(6 * amp * std::sin(TwoPi * phase), Vec3::Forward);
                break;
            case AnimationMotion::Fall:
            case AnimationMotion::Rise: {
                float f = Smooth(phase);
                if (state->motion == AnimationMotion::Rise) f = 1 - f;
                rot = AngleAxis(-90 * amp * f, Vec3::Right);
                pos.y = -0.3f * amp * f;
                break;
            }
            case AnimationMotion::Squash: {
                float s = std::sin(glm::pi<float>() * phase);
                // The floor of 0.05 keeps the height above zero, since the next Apply divides by
                // this scale.
                scale = {1 + 0.15f * amp * s, std::max(0.05f, 1 - 0.3f * amp * s), 1 + 0.15f * amp * s};
                break;
            }
            case AnimationMotion::Spin: rot = AngleAxis(360 * phase, Vec3::Up); break;
        }
    }
    Transform& t = Target();
    // Taking out the last offset keeps moves made by other code: at height 1.1 with 0.1 applied,
    // the base is 1.0.
    Vector3 basePos = t.LocalPosition() - appliedPosition;
    Quaternion baseRot = t.LocalRotation() * glm::inverse(appliedRotation);
    Vector3 baseScale = t.LocalScale() / appliedScale;
    t.SetLocalPositionAndRotation(basePos + pos, baseRot * rot);
    t.SetLocalScale(baseScale * scale);
    appliedPosition = pos;
    appliedRotation = rot;
    appliedScale = scale;
}

}  // namespace engine
