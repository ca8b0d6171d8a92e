#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;

// A ball-and-socket joint with limits, as between the limbs of a figure: it ties
// the rigid body on its own object to `connectedBody` at `anchor`, letting the
// two swing within a cone of `swingLimit` degrees about `axis` and twist about
// it by up to `twistLimit` degrees either way.
//
// The joint takes the bodies' placement at the moment it first ties them as its
// rest pose, and keeps that pose when a body is rebuilt (turned dynamic,
// re-shaped). It acts only while at least one of the two bodies is dynamic; the
// two bodies it ties do not collide with each other, and turn without the
// gyroscopic pull of a spinning body (the joint holds their spin, and it saves
// time a step).
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vector3 anchor{0, 0, 0};  // in this object's local space
    Vector3 axis{0, 1, 0};    // the twist axis, in this object's local space
    float swingLimit = 45;    // degrees; held to 0 to 180 when the joint ties
    float twistLimit = 20;    // degrees; held to 0 to 180 when the joint ties
    // Rounds of the physics solver the joint takes part in each step; fewer are
    // cheaper and let the joint give a little more. 0: as many as its bodies' contacts get.
    int solverIterations = 0;
    ENGINE_FIELDS(Joint, connectedBody, anchor, axis, swingLimit, twistLimit, solverIterations)
    void CheckFields(FieldCheck& check);

    // True while the world holds a constraint for this joint.
    bool IsConnected() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
