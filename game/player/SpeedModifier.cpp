#include "game/player/SpeedModifier.h"

#include "engine/content/Records.h"

namespace Tessarin {

using namespace engine;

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
