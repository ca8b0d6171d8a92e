#pragma once
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A text label on a canvas, laid out inside its rectangle.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // empty for the default (DejaVu Sans)
    float fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    ENGINE_FIELDS_WITH_BASE(Text, Graphic, text, font, fontSize, alignment, wrap, lineSpacing)

    // Labels let presses through to the game (a swipe that starts on the money
    // counter still steers); a button's label sits on the button's own image.
    Text() { raycastTarget = false; }
    // A face that cannot be drawn is told when the content is read.
    void CheckFields(FieldCheck& check);

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    void BuildMesh(std::vector<UIVertex>& out) const override;
    PicturePtr Texture() const override;
    // The laid-out glyphs in own units (for tests and measuring).
    TextLayout Layout() const;
};

}  // namespace engine
