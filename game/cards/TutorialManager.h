#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Tessarin::Tutorial {

// The HUD's teacher of the card drag: in a tutorial phase a pointer on the
// screen slides from the first holding slot to the first platform, again and
// again, until the tutorial's first drop.
class TutorialManager : public engine::Component {
public:
    static inline engine::Ref<TutorialManager> Instance;
    static constexpr float PointSeconds = 1.5f;

    // The pointer: an element of a screen-overlay canvas, hidden until a tutorial starts.
    engine::Ref<engine::Transform> finger;
    ENGINE_FIELDS(TutorialManager, finger)

    void Awake() override { Instance = this; }

    // Shows the pointer's loop; both screen points are taken now, from the main camera.
    void StartTutorial1();
    void FinishTutorial1();
    bool IsPointing() const;
};

}  // namespace Tessarin::Tutorial

namespace Tessarin {
using Tutorial::TutorialManager;
}
