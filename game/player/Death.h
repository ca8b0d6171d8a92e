#pragma once
#include "engine/core/Ref.h"
#include "game/states/State.h"

namespace Tessarin::Tools::Player {

class PlayerMovementController;

// The character's death: the "Die" animation, or the ragdoll copy taking over
// from the animated body. Leaving the state brings the character back.
class Death : public States::State {
public:
    explicit Death(PlayerMovementController& owner);

    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override;

    // Every rigid body of the ragdoll simulated (true) or kinematic (false).
    void ToggleRB(bool toggle);

    engine::Ref<PlayerMovementController> player;
};

}  // namespace Tessarin::Tools::Player
