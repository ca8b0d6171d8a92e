#pragma once
#include "engine/core/Component.h"

namespace engine {

// Switches finger input off for one object: while this component is disabled,
// finger listeners tied to components of its object are not called.
class TouchInput : public Component {
public:
    ENGINE_FIELDS(TouchInput)
};

}  // namespace engine
