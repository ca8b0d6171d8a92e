/*
 * Builds the tutorial's steps, each holding a reference to its machine. Entering Walk writes two
 * log warnings, the second naming the stored flag that skips the tutorial.
 */
#include "game/cards/TutorialStates.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/cards/TutorialSM.h"

namespace Tessarin::Tutorial {

Walk::Walk(TutorialSM& machine) : tutorial(&machine) {}
Run::Run(TutorialSM& machine) : tutorial(&machine) {}
Jump::Jump(TutorialSM& machine) : tutorial(&machine) {}

void Walk::OnStart() {
    engine::Debug::LogWarning("Walk Tutorial Started");
    engine::Debug::LogWarning(fmt::format("Tutorial bybass gecmek icin CORE.Data.TutorialFinished alaninin {} yapin.", "True"));
}

}  // namespace Tessarin::Tutorial
