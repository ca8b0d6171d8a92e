#include "engine/backend/SceneRenderer.h"

namespace engine {

void SceneRenderer::DrawUi(Scene&, int, int) {}

}  // namespace engine
