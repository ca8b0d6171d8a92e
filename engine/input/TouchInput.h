#pragma once
#include "engine/core/Component.h"

namespace engine {

// Switches finger input off for one object: while this component is disabled,
// finger listeners tied to components of its object are not called. Final, so
// each finger event finds it by its type record rather than a dynamic_cast.
class TouchInput final : public Component {
public:
    ENGINE_FIELDS(TouchInput)
};

}  // namespace engine
