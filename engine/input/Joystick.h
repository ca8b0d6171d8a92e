#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Finger;

// An on-screen stick: a finger (or the held mouse) that touches down within
// `areaRadius` pixels of the object's screen position drives it until it
// lifts. The input vector stays within the unit circle (a deflection of
// `radius` pixels is 1) and reads zero inside the dead zone.
class Joystick : public Component {
public:
    float radius = 100;      // pixels for full deflection
    float areaRadius = 150;  // pixels around the centre where a touch takes the stick
    float deadZone = 0.1f;   // fraction of full deflection
    bool floating = false;   // the centre jumps to where the finger touched down
    ENGINE_FIELDS(Joystick, radius, areaRadius, deadZone, floating)

    float Horizontal() const { return value.x; }
    float Vertical() const { return value.y; }
    Vector2 Direction() const { return value; }
    bool IsHeld() const { return finger != kNone; }
    Vector2 Centre() const;

    void OnEnable() override;
    void OnDisable() override;

    // Called by the input system once per frame with every finger on the screen.
    void Track(const std::vector<Finger>& fingers);

private:
    static constexpr int kNone = -1000000;
    int finger = kNone;
    Vector2 value{0, 0};
    Vector2 origin{0, 0};
};

}  // namespace engine
