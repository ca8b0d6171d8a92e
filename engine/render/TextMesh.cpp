#include "engine/render/TextMesh.h"

#include "engine/render/Registry.h"

namespace engine {

void TextMesh::OnEnable() { LiveList<TextMesh>::Add(this); }
void TextMesh::OnDisable() { LiveList<TextMesh>::Remove(this); }

float TextMesh::Opacity(float distance) const {
    if (fadeEnd <= 0 || distance <= fadeStart) return 1;
    if (distance >= fadeEnd) return 0;
    return (fadeEnd - distance) / (fadeEnd - fadeStart);
}

}  // namespace engine
