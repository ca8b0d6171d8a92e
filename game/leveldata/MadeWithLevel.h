#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Tools::LevelEditor {

// Marks an object template whose level entries are made when the level loads,
// however far down the track they stand: other parts of the level look them up
// from the start (the runner's rig, the transition zone the collected cards
// travel to). Every other entry waits until the runner nears it.
class MadeWithLevel : public engine::Component {
public:
    ENGINE_FIELDS(MadeWithLevel)
};

}  // namespace Tessarin::Tools::LevelEditor
