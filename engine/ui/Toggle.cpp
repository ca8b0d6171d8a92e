/*
 * Flips the state on a press and shows or hides the check graphic before listeners run, so they
 * find it already updated.
 */
#include "engine/ui/Toggle.h"

namespace engine {

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    isOn = value;
    ShowCheck();
    onValueChanged.Invoke(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowCheck();
}

void Toggle::Press() {
    if (!IsActiveAndEnabled() || !interactable) return;
    SetIsOn(!isOn);
}

void Toggle::ShowCheck() {
    if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

}  // namespace engine
