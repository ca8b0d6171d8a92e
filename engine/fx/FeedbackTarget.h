#pragma once

namespace engine {

// Something a feedback player can set off: a sound source plays its clip, a
// particle system bursts, a camera shake shakes. Components implement it.
class IFeedbackTarget {
public:
    virtual ~IFeedbackTarget() = default;
    virtual void PlayFeedback() = 0;
};

}  // namespace engine
