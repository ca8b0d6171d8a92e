#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Font.h"
#include "engine/render/Registry.h"

namespace engine {

// A text label in the 3D world (the hit points above a container or capsule).
// It is drawn centred on its object, turned to face the camera.
class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::White();
    float size = 0.5f;  // world height of one line, times the object's scale
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool faceCamera = true;  // otherwise it lies in its object's x-y plane
    LiveSlot liveSlot;  // its place among the live ones of its kind (in the room after the flag above)
    std::string font;        // empty for the default font
    // A dark edge keeps the label readable over light and dark ground alike.
    Color shadowColor{0, 0, 0, 0.6f};
    // Far labels are too small to read and pile up at the horizon: past
    // fadeStart (distance in front of the camera) the label fades, past fadeEnd
    // it is not drawn. A fadeEnd of 0 draws it at any distance.
    float fadeStart = 0;
    float fadeEnd = 0;
    // A label on a card or a sign must stay inside it: a text wider than this
    // (in the same units as size) is drawn smaller, so it just fits. 0: no limit.
    float maxWidth = 0;
    ENGINE_FIELDS(TextMesh, text, color, size, alignment, faceCamera, font, shadowColor, fadeStart, fadeEnd, maxWidth)

    // How much of the label shows at this distance in front of the camera, 0 to 1.
    float Opacity(float distance) const;
    // The line height the label is drawn with in this font: size, or less to keep within maxWidth.
    float FittedSize(const Font& font) const;

    // A face that cannot be drawn is told when the content is read.
    void CheckFields(FieldCheck& check);
    void OnEnable() override;
    void OnDisable() override;
    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }
};

}  // namespace engine
