#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Tools::DragDrop {

// Marks a drop target for dragged cards: a holding slot of the transition zone,
// or a platform slot (which also carries a CardController). The object has a
// trigger collider that a dragged card touches.
class SnapArea : public engine::Component {
public:
    ENGINE_FIELDS(SnapArea)
};

}  // namespace Tessarin::Tools::DragDrop

namespace Tessarin {
using Tools::DragDrop::SnapArea;
}
