#pragma once

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace Tessarin::Tools::States {

// One mode of a StateMachine. A plain object, not a component: each concrete
// state keeps its own reference to whatever it drives. The machine calls
// OnStart / OnStop when the state becomes current or stops being current, and
// forwards its engine callbacks to the other hooks while it is current.
class State {
public:
    virtual ~State() = default;

    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnStop() = 0;
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(engine::Collider&) {}
    virtual void OnTriggerStay(engine::Collider&) {}
    virtual void OnTriggerExit(engine::Collider&) {}
    virtual void OnCollisionEnter(engine::Collision&) {}
    virtual void OnCollisionStay(engine::Collision&) {}
    virtual void OnCollisionExit(engine::Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

}  // namespace Tessarin::Tools::States
