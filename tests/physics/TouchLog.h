#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace GameTest {

using engine::Collider;
using engine::Component;

// Writes "<object> enters <other>" and "<object> leaves <other>" into a test's
// log as the physics world tells its object.
class TouchLog : public Component {
public:
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter(Collider& o) override { Note("enters", o); }
    void OnTriggerExit(Collider& o) override { Note("leaves", o); }

protected:
    void Note(const char* what, Collider& other) {
        if (log) log->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
};

}  // namespace GameTest
