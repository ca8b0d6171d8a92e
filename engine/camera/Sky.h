#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A scene's sky: the colour the main camera clears to and the distance fog
// fades into (one colour, so that what lies past the fog's end can be left
// undrawn), and the ambient light. Applied when it is enabled and again at its
// first frame (for a main camera made after it); disabled, as when its scene
// unloads, it gives the scene-wide look back its defaults. The last one
// enabled wins.
class Sky : public Component {
public:
    Color color{0.53f, 0.75f, 0.93f, 1};
    Color ambientLight{0.45f, 0.48f, 0.55f, 1};
    ENGINE_FIELDS(Sky, color, ambientLight)

    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }
    void OnDisable() override;

private:
    void Apply();
};

}  // namespace engine
