#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Tessarin::Tools::DragDrop {

// Marks a drop target for dragged cards: a holding slot of the transition zone,
// or a platform slot (which also carries a CardController). The object has a
// trigger collider that a dragged card touches.
class SnapArea : public engine::Component {
public:
    // Shown while a held card would drop here.
    engine::Ref<engine::GameObject> highlight;
    ENGINE_FIELDS(SnapArea, highlight)

    void SetHighlighted(bool on) {
        if (highlight) highlight->SetActive(on);
    }
};

}  // namespace Tessarin::Tools::DragDrop

namespace Tessarin {
using Tools::DragDrop::SnapArea;
}
