#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Tessarin::Extentions {

// The frame counter of the HUD's frame-counter panel: a smoothed frame time in
// milliseconds and the matching frames per second.
class FPSDisplay : public engine::Component {
public:
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0;
    ENGINE_FIELDS(FPSDisplay, fpsText)

    void Awake() override;
    void Update() override;

    // Folds one frame of `realSeconds` into the average and returns the reading.
    std::string Sample(float realSeconds);
    // "17ms\n60.0 FPS" for an average of 1/60 s.
    static std::string Format(float averageSeconds);
};

}  // namespace Tessarin::Extentions
