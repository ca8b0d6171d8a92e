/*
 * Registers enabled lights in a live list whose front entry is the main light, null when empty,
 * and keeps render settings in one static object that Reset overwrites in place.
 */
#include "engine/render/Light.h"

#include "engine/render/Registry.h"

namespace engine {

void Light::OnEnable() { LiveList<Light>::Add(this); }
void Light::OnDisable() { LiveList<Light>::Remove(this); }
Light* Light::Main() {
    auto& all = LiveList<Light>::Items();
    return all.empty() ? nullptr : all.front();
}

namespace RenderSettings {
RenderSettingsData& Get() {
    static RenderSettingsData data;
    return data;
}
void Reset() { Get() = RenderSettingsData{}; }
}  // namespace RenderSettings

}  // namespace engine
