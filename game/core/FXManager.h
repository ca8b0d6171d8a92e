#pragma once
#include <map>
#include <string>

#include "engine/core/Component.h"

namespace Tessarin::Main {

// Named feedback players found under this object when it is created.
class FXManager : public engine::Component {
public:
    void Awake() override;
    void Play(const std::string& name);
};

}  // namespace Tessarin::Main
