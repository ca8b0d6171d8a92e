#pragma once
#include <set>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace Tessarin {

class PickableCard;

// The built-in player's part in a transition phase: once the cards wait in the
// holding slots it drags them onto the platform slots with the pointer, a
// press, a slide and a release as a person gives them, in the arrangement
// CardChoice finds best for the bombs, then presses the HUD's apply button.
// Like a finger it reaches only what is on the screen: a card or slot off it is
// left alone, and with no apply button on the screen it waits, as a person would.
class CardPhasePlayer {
public:
    // Call before each frame; true while the phase is being played, when the
    // frame's input is this player's.
    bool Feed(engine::Runtime& runtime, engine::Input& input);

    int cardsDragged = 0;

private:
    enum class Step { Idle, Settling, Dragging, Applying, Done };
    bool PhaseRunning() const;
    bool PlanNextDrag();
    void FeedDrag(engine::Input& input);
    bool FeedApply(engine::Input& input);

    Step step = Step::Idle;
    int frames = 0;
    engine::Vector2 from{0, 0}, to{0, 0};
    // Cards already dragged this phase (by address, only compared).
    std::set<const PickableCard*> tried;
};

}  // namespace Tessarin
