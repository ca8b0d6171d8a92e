#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// An on/off switch. A click flips it; the check graphic shows while it is on.
class Toggle : public Selectable {
public:
    bool isOn = true;
    Ref<Graphic> graphic;  // the checkmark
    ENGINE_FIELDS_WITH_BASE(Toggle, Selectable, isOn, graphic)
    Event<bool> onValueChanged;

    void Start() override { ShowCheck(); }
    bool IsOn() const { return isOn; }
    // Fires onValueChanged when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    void Press() override;

private:
    void ShowCheck();
};

}  // namespace engine
