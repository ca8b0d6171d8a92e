#pragma once
#include <string>

#include "engine/core/Component.h"

namespace Tessarin::Extentions {

// The frame counter of the HUD's frame-counter panel: a smoothed frame time in
// milliseconds and the matching frames per second.
class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0;

    void Awake() override;
    void Update() override;

    // Folds one frame of `realSeconds` into the average and returns the reading.
    std::string Sample(float realSeconds);
    // "17ms\n60.0 FPS" for an average of 1/60 s.
    static std::string Format(float averageSeconds);

private:
    void Show(const std::string& reading);
};

}  // namespace Tessarin::Extentions
