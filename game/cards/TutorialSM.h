#pragma once
#include "engine/core/Ref.h"
#include "game/states/StateMachine.h"

namespace Tessarin::Main {
class LevelManager;
}

namespace Tessarin::Tutorial {

// The run tutorial's machine: until the stored "TutorialFinished" is set, every
// level start puts it into Walk.
class TutorialSM : public Tools::States::StateMachine {
public:
    void Start() override;
    void OnDisable() override;

private:
    void BeginWalk();
    engine::Ref<Main::LevelManager> levelStartSource;
};

}  // namespace Tessarin::Tutorial

namespace Tessarin {
using Tutorial::TutorialSM;
}
