#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A clickable control: onClick fires when the pointer is pressed and released on it.
class Button : public Selectable {
public:
    ENGINE_FIELDS_WITH_BASE(Button, Selectable)
    Event<> onClick;
    void Press() override;
};

}  // namespace engine
