#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Main {

// A feedback player of the game: plays every effect (particles, sounds...) on
// its object and below it. FXManager finds it by its object's name.
class NamedFeedback : public engine::Component {
public:
    int PlayCount() const { return plays; }
    void PlayFeedbacks();

private:
    int plays = 0;
};

}  // namespace Tessarin::Main
