#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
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

// An object with a box collider of `size`, solid or a trigger, at `pos`.
inline engine::GameObject& PlaceBox(engine::Scene& scene, const std::string& name, engine::Vector3 pos, bool trigger,
                                    engine::Vector3 size) {
    engine::GameObject& go = scene.CreateObject(name);
    go.GetTransform().SetPosition(pos);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.isTrigger = trigger;
    box.size = size;
    return go;
}

}  // namespace GameTest
