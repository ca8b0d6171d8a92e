#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A control the pointer can press. While pressed (or not interactable) its
// target graphic is tinted.
class Selectable : public Component {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // empty: the graphic on the same object
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    ENGINE_FIELDS(Selectable, interactable, targetGraphic, pressedColor, disabledColor)

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);
    void SetPressed(bool value);
    // The pointer was pressed and released on this control.
    virtual void Press() {}

protected:
    void OnEnable() override { RefreshTint(); }
    void RefreshTint();
    bool pressed = false;
};

}  // namespace engine
