#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace Tessarin::Tools::LevelEditor {

// Marks an object template whose level entries are made sooner than the layout's
// own stream distance says. With `streamDistance` 0 they are made when the level
// loads, however far down the track they stand: other parts of the level look
// them up from the start (the runner's rig, the transition zone the collected
// cards travel to). Otherwise they are made once the runner is within that
// distance, if it is further than the layout's: the road is laid further ahead
// than what stands on it.
class MadeWithLevel : public engine::Component {
public:
    float streamDistance = 0;  // at most the layout's own LevelData::MostStreamDistance

    void CheckFields(engine::FieldCheck& check);
    ENGINE_FIELDS(MadeWithLevel, streamDistance)
};

}  // namespace Tessarin::Tools::LevelEditor
