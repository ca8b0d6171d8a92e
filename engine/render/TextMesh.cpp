#include "engine/render/TextMesh.h"

#include "engine/render/Registry.h"

namespace engine {

void TextMesh::OnEnable() { LiveList<TextMesh>::Add(this); }
void TextMesh::OnDisable() { LiveList<TextMesh>::Remove(this); }

}  // namespace engine
