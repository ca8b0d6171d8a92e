#pragma once
#include "engine/core/Component.h"

namespace Tessarin {

// The marker in the finish zone at the furthest row ever reached ("HighScore").
class HighScoreHandler : public engine::Component {
public:
    static inline engine::Ref<HighScoreHandler> Instance;

    void Awake() override { Instance = this; }
    void Start() override { GoToHighScore(); }

    // posZ: the local z of the row the player ran into.
    void CheckNewHighScore(float posZ);

private:
    void GoToHighScore();
};

}  // namespace Tessarin
