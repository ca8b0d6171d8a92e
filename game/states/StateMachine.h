#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/states/State.h"

namespace Tessarin::Tools::States {

// A component that runs one State at a time and hands it every engine callback
// it receives. Machines of the game derive from it and choose their first state
// in their own set-up. The forwarders are final so that a machine can never
// silently stop feeding its state; OnDisable / OnDestroy stay overridable for
// clean-up, and an override must call the base version.
class StateMachine : public engine::Component {
public:
    // Shared ownership keeps a state alive while the machine may still return to it.
    std::shared_ptr<State> currentState;
    std::shared_ptr<State> previousState;

    void ChangeState(std::shared_ptr<State> newState);
    void RevertState();

    // Simple class name of the current state, none without one.
    std::optional<std::string> StateName() const;
    std::string CurrentStateName() const;
    std::string PrevStateName() const;

    void Update() final;
    void FixedUpdate() final;
    void LateUpdate() final;
    void OnTriggerEnter(engine::Collider& other) final;
    void OnTriggerStay(engine::Collider& other) final;
    void OnTriggerExit(engine::Collider& other) final;
    void OnCollisionEnter(engine::Collision& collision) final;
    void OnCollisionStay(engine::Collision& collision) final;
    void OnCollisionExit(engine::Collision& collision) final;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMouseDown() final;
    void OnMouseDrag() final;
    void OnMouseEnter() final;
    void OnMouseExit() final;
    void OnMouseOver() final;
    void OnMouseUp() final;
    void OnMouseUpAsButton() final;
};

// Class name without namespace, or "Empty" for no state.
std::string StateClassName(const State* state);

}  // namespace Tessarin::Tools::States
