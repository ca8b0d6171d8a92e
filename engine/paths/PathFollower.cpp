/*
 * Keeps a distance along the path, advances it in Update, wraps it by the chosen mode and lets
 * Place write the transform. `placed` records that a starting distance was set, from startPercent
 * or by SetDistance, so enabling the component again does not send it back to the start.
 */
#include "engine/paths/PathFollower.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

double PathFollower::Percent() const {
    Path* p = path.Get();
    return p ? p->PercentAtDistance(distance) : 0;
}

void PathFollower::SetDistance(float d) {
    distance = d;
    placed = true;
    Place();
}

void PathFollower::SetPercent(double pc) {
    if (Path* p = path.Get()) SetDistance(p->DistanceAtPercent(pc));
}

void PathFollower::OnEnable() {
    if (placed) return;
    if (Path* p = path.Get()) {
        distance = p->DistanceAtPercent(startPercent);
        placed = true;
        Place();
    }
}

void PathFollower::Update() {
    Path* p = path.Get();
    if (!p) return;
    // Covers a path that was not available at OnEnable: the start is applied on the first Update
    // that finds one.
    if (!placed) OnEnable();
    float length = p->Length();
    distance += followSpeed * Time::DeltaTime() * static_cast<float>(direction);
    switch (wrapMode) {
        case WrapMode::Clamp: distance = std::clamp(distance, 0.0f, length); break;
        case WrapMode::Loop:
            distance = length > 0 ? std::fmod(distance, length) : 0;
            // fmod keeps the sign of the distance: with length 10, -3 stays -3 and becomes 7 here.
            if (distance < 0) distance += length;
            break;
        case WrapMode::PingPong:
            if (length <= 0) {
                distance = 0;
                break;
            }
            // Reflect at the ends as often as the step needs.
            for (int guard = 0; guard < 64 && (distance > length || distance < 0); ++guard) {
                // With length 10, a step to 10.5 comes back to 9.5 and reverses the direction.
                if (distance > length) distance = 2 * length - distance;
                else distance = -distance;
                direction = -direction;
            }
            break;
    }
    Place();
}

void PathFollower::Place() {
    Path* p = path.Get();
    if (!p) return;
    PathSample s = p->EvaluateAtDistance(distance);
    Transform& t = GetTransform();
    if (keepHeight) s.position.y = t.Position().y;
    if (applyRotation) {
        // On the way back the direction is -1, so the object faces where it is going.
        Vector3 forward = s.direction * static_cast<float>(direction);
        t.SetPositionAndRotation(s.position, LookRotation(forward, s.normal));
    } else {
        t.SetPosition(s.position);
    }
}

}  // namespace engine
