#pragma once
#include "engine/core/EnumRange.h"
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Registry.h"

namespace engine {

class Transform;

// The procedural motions a state can play on its transform.
enum class AnimationMotion {
    Still,   // the rest pose
    Run,     // bobbing up and down with a slight sway (loops)
    Fall,    // tipping over backwards and sinking (dying); holds the last pose
    Rise,    // getting back up from the fallen pose (recovering)
    Squash,  // a quick squash and stretch (a platform bouncing)
    Spin,    // turning about the up axis (loops)
};
ENGINE_ENUM_RANGE(AnimationMotion, Still, Spin)

struct AnimatorState {
    std::string name;
    AnimationMotion motion = AnimationMotion::Still;
    float duration = 1;   // seconds per cycle
    float amplitude = 1;  // strength of the motion
    bool loop = true;
    // A float parameter that scales the playback rate and strength ("Speed"), or empty.
    std::string speedParameter;
    // Where a state that does not loop goes when it ends; empty to hold its last pose.
    std::string exitTo;
    ENGINE_FIELDS(AnimatorState, name, motion, duration, amplitude, loop, speedParameter, exitTo)
};

// A change of state: on a trigger, or when a float parameter crosses a threshold.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::string trigger;
    std::string parameter;
    float threshold = 0;
    bool above = true;  // the parameter must be above (or else below) the threshold
    ENGINE_FIELDS(AnimatorTransition, from, to, trigger, parameter, threshold, above)
};

// Float parameters and triggers driving named states of simple procedural
// animation. The motions are offsets added to the target's own placement, so
// code may move the same transform. A disabled animator freezes the pose.
class Animator : public Component {
public:
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // empty: the first state
    Ref<Transform> target;     // empty: this object's transform
    float speed = 1;
    LiveSlot liveSlot;  // its place among the live animators (in the room beside `speed`)
    ENGINE_FIELDS(Animator, states, transitions, defaultState, target, speed)

    void OnEnable() override;
    void OnDisable() override;

    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetBool(const std::string& name, bool value) { floats[name] = value ? 1.0f : 0.0f; }
    bool GetBool(const std::string& name) const { return GetFloat(name) > 0.5f; }
    // A trigger stays set until a transition uses it.
    void SetTrigger(const std::string& name) { triggers[name] = true; }
    void ResetTrigger(const std::string& name) { triggers.erase(name); }
    bool IsTriggerSet(const std::string& name) const { return triggers.count(name) > 0; }
    void Play(const std::string& stateName);
    const std::string& CurrentState() const { return current; }
    float StateTime() const { return stateTime; }

    // Follows transitions and applies the current motion; run once a frame.
    void Evaluate(float dt);

private:
    const AnimatorState* Find(const std::string& name) const;
    void Enter(const std::string& name);
    void Apply(const AnimatorState* state);
    Transform& Target() const;

    std::map<std::string, float> floats;
    std::map<std::string, bool> triggers;
    std::string current;
    float stateTime = 0;
    bool entered = false;
    // The offset applied last frame, taken back before the next one.
    Vector3 appliedPosition{0, 0, 0};
    Quaternion appliedRotation{1, 0, 0, 0};
    Vector3 appliedScale{1, 1, 1};
};

}  // namespace engine
