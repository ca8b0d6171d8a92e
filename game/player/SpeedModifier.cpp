#include "game/player/SpeedModifier.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/Records.h"
#include "engine/core/Math.h"

namespace Tessarin {

using namespace engine;

void SpeedModifier::PrefabData::CheckFields(engine::FieldCheck& check) {
    float size = std::fabs(Multiplier);
    if (size >= LeastMultiplier && size <= MostMultiplier) return;
    check.Warn("Multiplier", fmt::format("{} must be from {} to {} or from -{} to -{}; 1 is used", Multiplier,
                                         LeastMultiplier, MostMultiplier, MostMultiplier, LeastMultiplier));
    Multiplier = 1;
}

float SpeedModifier::SpeedOn(float speed) const {
    float m = Data.Multiplier;
    return Clamp(m > 0 ? speed * m : speed / -m, LeastSpeed, MostSpeed);
}

std::string SpeedModifier::SaveParameters() { return Records::Write(Data); }

void SpeedModifier::LoadParameters(const std::string& json) { Records::Overwrite(Data, json); }

// The look is fixed once: the arrows run forward on a pad that speeds up and
// backward on one that slows down, each in its own colour.
void SpeedModifier::Start() {
    Material& m = ModifierRenderer->GetMaterial();
    float multiplier = Data.Multiplier;
    m.SetFloat("_SpeedMultiplier", multiplier);
    bool faster = multiplier > 0;
    m.SetVector("_Tiling", faster ? Vector4{1, 1, 0, 0} : Vector4{1, -1, 0, 0});
    m.SetColor("_Color", m.GetColor(faster ? "_Negative_Color" : "_Positive_Color"));
}

}  // namespace Tessarin
