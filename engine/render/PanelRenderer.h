#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UIVertex.h"

namespace engine {

// A flat panel drawn in code in the 3D world: a rectangle with rounded corners
// and an outline, in its object's x-y plane (facing -z, like the quad), in one
// flat colour without light. Its corners stay round whatever its size, because
// the pixel stage cuts them (the same cut as the screen's ProceduralImage).
// It writes depth where it is opaque, so labels just in front of it show and
// objects behind it do not.
class PanelRenderer : public Component {
public:
    Vector2 size{1, 1};  // in the object's units (its scale applies on top)
    float cornerRadius = 0.2f;
    float outlineWidth = 0;  // inside the edge, in the object's units
    Color color = Color::White();
    Color outlineColor = Color::Black();
    ENGINE_FIELDS(PanelRenderer, size, cornerRadius, outlineWidth, color, outlineColor)

    void OnEnable() override;
    void OnDisable() override;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    Color GetOutlineColor() const { return outlineColor; }
    void SetOutlineColor(const Color& c) { outlineColor = c; }

    // The panel's two triangles in world space, with the shape the pixel stage
    // cuts; nothing for a panel without area.
    void BuildVertices(std::vector<UIVertex>& out) const;
};

}  // namespace engine
