#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Main {

// Placeholder manager of the publisher's SDK: it only registers itself in CORE.
class SDK : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Tessarin::Main
