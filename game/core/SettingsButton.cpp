/*
 * Connects the Toggle on the same object to the settings panel: each change hands the new on/off
 * value to CORE::UI. Without a Toggle, Start throws and names the object.
 */
#include "game/core/SettingsButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/core/CORE.h"
#include "game/core/UIManager.h"

namespace Tessarin::Main {

void SettingsButton::Start() {
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) throw std::runtime_error("SettingsButton on \"" + GetGameObject().Name() + "\" needs a Toggle");
    toggle->onValueChanged.AddListener(this, &SettingsButton::OnChanged);
}

void SettingsButton::OnChanged(bool open) { CORE::UI->ToggleSettings(open); }

}  // namespace Tessarin::Main
