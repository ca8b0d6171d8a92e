#pragma once
#include "engine/core/Component.h"

namespace Tessarin::Main {

// Placeholder manager of the debugging tools: registers in CORE once only, so
// the first Debugger ever created stays the registered one.
class Debugger : public engine::Component {
public:
    void Awake() override;
};

}  // namespace Tessarin::Main
