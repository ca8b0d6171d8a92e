#pragma once
#include "engine/core/Component.h"

namespace Tessarin {

// A floating tag released by a container hit. Until the progress bar collects
// tags, a tag drifts up, shrinks away and is removed after `lifetime` seconds.
class FloatingTag : public engine::Component {
public:
    float lifetime = 1.35f;
    float rise = 1.5f;
    ENGINE_FIELDS(FloatingTag, lifetime, rise)

    void Start() override;
};

}  // namespace Tessarin
