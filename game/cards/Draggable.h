#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Tessarin::Tools::DragDrop {

// Lets the player drag a card over the scene's SnapPlane with the pointer (a
// finger counts as the pointer) and drop it on a SnapArea: an empty platform
// slot, a holding slot, or a slot whose card then changes places with it. A
// card dropped where no drop area was touched slides back. The first drop onto
// an empty platform slot and the first swap finish the two phase tutorials.
class Draggable : public engine::Component {
public:
    static constexpr float FollowRate = 16;  // of the gap to the pointer closed per second

    engine::Ref<engine::Transform> VisibleChild;
    engine::Vector3 initialPosition{0, 0, 0};
    engine::Event<> onMouseDown, onMouseDrag, onMouseUp;
    // The drop area the card touched last.
    engine::Ref<engine::Transform> TriggeredObject;
    ENGINE_FIELDS(Draggable, VisibleChild)

    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Where the pointer's ray meets the drag plane.
    engine::Vector3 PointerOnPlane() const;

private:
    void Record(engine::Transform& volume);
    void Highlight(bool on);
    void Drop(engine::Transform& area);
    void Swap(engine::Transform& other);
    static void FinishTutorial(const char* key);

    engine::Vector3 planePoint{0, 0, 0};
    engine::Vector3 planeNormal{0, 1, 0};
    double recordedAt = -1;
    bool held = false;
};

}  // namespace Tessarin::Tools::DragDrop

namespace Tessarin {
using Tools::DragDrop::Draggable;
}
