/*
 * Fires onClick on a press only while active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !interactable) return;
    onClick.Invoke();
}

}  // namespace engine
