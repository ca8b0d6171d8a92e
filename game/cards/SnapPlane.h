#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Tools::DragDrop {

// Marks the surface cards are dragged over: the plane through the object's
// position whose normal is its up direction. A scene with draggable cards has one.
class SnapPlane : public engine::Component {
public:
    ENGINE_FIELDS(SnapPlane)
};

}  // namespace Tessarin::Tools::DragDrop

namespace Tessarin {
using Tools::DragDrop::SnapPlane;
}
