/*
 * Scrolls a road texture by adding to its vertical offset on each update, on a material that Start
 * takes from the object's MeshRenderer.
 */
#include "game/player/GroundSide.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

namespace Tessarin {

using namespace engine;

void GroundSide::Start() {
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) throw MissingReferenceError("GroundSide on \"" + GetGameObject().Name() + "\" needs a MeshRenderer");
    renderer->GetMaterial();  // the strip scrolls its own copy, not the shared look
    roadMat = renderer->SharedMaterials().front();
}

void GroundSide::Update() {
    // Switching scroll off keeps offsetY, so the texture later resumes where it stopped.
    if (!scroll || !roadMat) return;
    offsetY += Time::DeltaTime() * scrollSpeed;
    roadMat->mainTextureOffset = {0, offsetY};
}

}  // namespace Tessarin
