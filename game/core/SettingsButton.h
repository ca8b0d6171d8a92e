#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Main {

// The HUD's settings button: a toggle that opens the settings panel when it
// turns on and closes it when it turns off.
class SettingsButton : public engine::Component {
public:
    void Start() override;

private:
    void OnChanged(bool open);
};

}  // namespace Tessarin::Main
