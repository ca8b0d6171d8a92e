#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Picture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIVertex.h"

namespace engine {

// Something drawn on a canvas inside its RectTransform.
class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;  // catches the pointer, so presses on it do not reach the world
    ENGINE_FIELDS(Graphic, color, raycastTarget)

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    // Multiplies the colour; set by buttons and toggles for their pressed look.
    Color tint = Color::White();

    RectTransform& Rect() const;
    Color DrawColor() const;
    // Triangles in the element's own units, relative to its pivot.
    virtual void BuildMesh(std::vector<UIVertex>& out) const;
    virtual PicturePtr Texture() const { return nullptr; }

protected:
    static void Quad(std::vector<UIVertex>& out, const Vector2& min, const Vector2& max, const Vector2& uvMin,
                     const Vector2& uvMax, const Color& c);
};

}  // namespace engine
