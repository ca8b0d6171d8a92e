#pragma once

namespace engine {

// Something a feedback player can set off: a particle system, a sound, a shake.
class IFeedbackTarget {
public:
    virtual ~IFeedbackTarget() = default;
    virtual void PlayFeedback() = 0;
};

}  // namespace engine
