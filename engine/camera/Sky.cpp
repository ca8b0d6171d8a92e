/*
 * Copies the sky's colours into the shared render settings, and its main colour into the main
 * camera if there is one.
 */
#include "engine/camera/Sky.h"

#include "engine/camera/Camera.h"
#include "engine/render/Light.h"

namespace engine {

void Sky::Apply() {
    RenderSettingsData& look = RenderSettings::Get();
    look.fogColor = color;
    look.ambientLight = ambientLight;
    if (Camera* camera = Camera::Main()) camera->backgroundColor = color;
}

void Sky::OnDisable() {
    // Disabling leaves the camera's background as it was.
    const RenderSettingsData defaults;
    RenderSettingsData& look = RenderSettings::Get();
    look.fogColor = defaults.fogColor;
    look.ambientLight = defaults.ambientLight;
}

}  // namespace engine
