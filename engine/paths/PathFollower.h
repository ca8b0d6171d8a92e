#pragma once
#include "engine/core/EnumRange.h"
#include "engine/core/Component.h"
#include "engine/paths/Path.h"

namespace engine {

enum class WrapMode : int { Clamp = 0, Loop = 1, PingPong = 2 };
ENGINE_ENUM_RANGE(WrapMode, Clamp, PingPong)

// Moves its object along a path at `followSpeed` units per second while it is
// enabled: stopping at the end (Clamp), starting over (Loop) or turning back
// at either end (PingPong, back and forth). With `keepHeight` it moves the
// object across the ground only and leaves its height to whatever else lifts
// or lowers it.
class PathFollower : public Component {
public:
    Ref<Path> path;
    float followSpeed = 1;
    WrapMode wrapMode = WrapMode::Clamp;
    double startPercent = 0;
    bool applyRotation = true;
    bool keepHeight = false;
    ENGINE_FIELDS(PathFollower, path, followSpeed, wrapMode, startPercent, applyRotation, keepHeight)

    float Distance() const { return distance; }
    double Percent() const;
    int Direction() const { return direction; }
    void SetDistance(float d);
    void SetPercent(double p);

    void OnEnable() override;
    void Update() override;

private:
    void Place();
    float distance = 0;
    int direction = 1;
    bool placed = false;
};

}  // namespace engine
