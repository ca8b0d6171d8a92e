#include "game/states/StateMachine.h"

#include <typeinfo>

namespace Tessarin::Tools::States {

std::string StateClassName(const State* state) {
    if (!state) return "Empty";
    return engine::SimpleTypeName(typeid(*state));
}

void StateMachine::ChangeState(std::shared_ptr<State> newState) {
    if (newState == currentState) return;
    if (currentState) currentState->OnStop();
    // A state that switched the machine from inside its OnStop leaves that newer state here.
    previousState = currentState;
    currentState = std::move(newState);
    if (currentState) currentState->OnStart();
}

void StateMachine::RevertState() {
    if (currentState) currentState->OnStop();
    currentState = previousState;
    if (currentState) currentState->OnStart();
}

std::optional<std::string> StateMachine::StateName() const {
    if (!currentState) return std::nullopt;
    return StateClassName(currentState.get());
}

std::string StateMachine::CurrentStateName() const { return StateClassName(currentState.get()); }
std::string StateMachine::PrevStateName() const { return StateClassName(previousState.get()); }

// Each forwarder holds the state for the duration of the call: a hook that
// changes the machine must not destroy the state it is running in.
#define FORWARD(Hook, StateHook)             \
    void StateMachine::Hook() {              \
        if (auto s = currentState) s->StateHook(); \
    }
#define FORWARD_ARG(Hook, Arg)                        \
    void StateMachine::Hook(Arg& a) {                 \
        if (auto s = currentState) s->Hook(a);        \
    }

FORWARD(Update, OnUpdate)
FORWARD(FixedUpdate, OnFixedUpdate)
FORWARD(LateUpdate, OnLateUpdate)
FORWARD_ARG(OnTriggerEnter, engine::Collider)
FORWARD_ARG(OnTriggerStay, engine::Collider)
FORWARD_ARG(OnTriggerExit, engine::Collider)
FORWARD_ARG(OnCollisionEnter, engine::Collision)
FORWARD_ARG(OnCollisionStay, engine::Collision)
FORWARD_ARG(OnCollisionExit, engine::Collision)
FORWARD(OnDisable, OnDisable)
FORWARD(OnDestroy, OnDestroy)
FORWARD(OnMouseDown, OnMouseDown)
FORWARD(OnMouseDrag, OnMouseDrag)
FORWARD(OnMouseEnter, OnMouseEnter)
FORWARD(OnMouseExit, OnMouseExit)
FORWARD(OnMouseOver, OnMouseOver)
FORWARD(OnMouseUp, OnMouseUp)
FORWARD(OnMouseUpAsButton, OnMouseUpAsButton)

#undef FORWARD
#undef FORWARD_ARG

}  // namespace Tessarin::Tools::States
