#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Tessarin::Tools::Player {

// The running character. Only the parts other subsystems already rely on live
// here so far: the single instance and the transition-phase callback lists.
class PlayerController : public engine::Component {
public:
    static inline engine::Ref<PlayerController> Instance;

    // The character entered the transition zone and stopped.
    static inline engine::Event<> OnTransitionStarted;
    // The transition phase is closing: slots take over the cards lying on them.
    static inline engine::Event<> TransitionWrapUp;
    // The run resumes after the transition phase.
    static inline engine::Event<> OnTransitionEnded;

    void Awake() override;
};

}  // namespace Tessarin::Tools::Player
