/*
 * Keeps the target graphic's tint in step with the interactable and pressed flags; being disabled
 * outranks being pressed, and white is the normal state.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

void Selectable::SetInteractable(bool value) {
    interactable = value;
    RefreshTint();
}

void Selectable::SetPressed(bool value) {
    pressed = value;
    RefreshTint();
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic ? targetGraphic.Get() : GetComponent<Graphic>();
    if (!g) return;
    g->tint = !interactable ? disabledColor : pressed ? pressedColor : Color::White();
}

}  // namespace engine
