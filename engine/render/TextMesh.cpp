/*
 * Keeps enabled labels in their kind's live list, reports a font that cannot be used, and works
 * out how faded and how large a label is drawn.
 */
#include "engine/render/TextMesh.h"

#include "engine/render/Font.h"
#include "engine/render/Registry.h"

namespace engine {

void TextMesh::CheckFields(FieldCheck& check) {
    std::string problem = Font::Problem(font);
    if (!problem.empty()) check.Warn("font", problem + "; the label is not drawn");
}

void TextMesh::OnEnable() { LiveList<TextMesh>::Add(this); }
void TextMesh::OnDisable() { LiveList<TextMesh>::Remove(this); }

float TextMesh::Opacity(float distance) const {
    if (fadeEnd <= 0 || distance <= fadeStart) return 1;
    if (distance >= fadeEnd) return 0;
    // Here fadeStart < distance < fadeEnd, so the divisor is above 0: fading from 10 to 20,
    // distance 15 gives 0.5.
    return (fadeEnd - distance) / (fadeEnd - fadeStart);
}

float TextMesh::FittedSize(const Font& font) const {
    if (maxWidth <= 0 || size <= 0) return size;
    float width = font.LineWidth(text, size);
    return width > maxWidth ? size * maxWidth / width : size;
}

}  // namespace engine
