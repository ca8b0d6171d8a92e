/*
 * Lays a string out inside the element's rectangle and emits a quad for each glyph, textured from
 * the font's atlas. Layout and Texture look the font up by name on each call.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::CheckFields(FieldCheck& check) {
    std::string problem = Font::Problem(font);
    if (!problem.empty()) check.Warn("font", problem + "; the text is not drawn");
}

TextLayout Text::Layout() const {
    auto f = Font::Get(font);
    // Without a font the layout is empty, so BuildMesh adds no vertices.
    if (!f) return {};
    engine::Rect r = Rect().GetRect();
    TextLayoutOptions o;
    o.fontSize = fontSize;
    o.boxMin = r.Min();
    o.boxSize = r.Size();
    o.alignment = alignment;
    o.wrap = wrap;
    o.lineSpacing = lineSpacing;
    return f->Layout(text, o);
}

void Text::BuildMesh(std::vector<UIVertex>& out) const {
    if (text.empty()) return;
    Color c = DrawColor();
    for (const GlyphQuad& q : Layout().quads) Quad(out, q.min, q.max, q.uvMin, q.uvMax, c);
}

PicturePtr Text::Texture() const {
    auto f = Font::Get(font);
    return f ? f->Atlas() : nullptr;
}

}  // namespace engine
