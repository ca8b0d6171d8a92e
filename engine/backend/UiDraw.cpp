/*
 * Draws the UI batches in list order with the depth test off, so later ones cover earlier ones;
 * one unit is one pixel, with the origin at the bottom left.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "engine/backend/SceneRenderer.h"
#include "engine/ui/UISystem.h"

namespace engine {

void SceneRenderer::DrawUi(Scene& scene, int width, int height) {
    auto batches = UISystem::BuildDrawList(scene);
    if (batches.empty()) return;
    Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    for (const auto& b : batches) DrawSprites(b.vertices, textures.Get(b.texture, false), ortho);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
