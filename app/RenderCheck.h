#pragma once

namespace engine {
class Runtime;
}

namespace bombtrail {

// Build index 0: a scene that shows every kind of thing the renderer draws
// (lit primitives, several materials, textures, particles, labels, animators
// and the UI controls), for looking at the renderer with --scene 0.
void RegisterRenderCheck(engine::Runtime& runtime);

}  // namespace bombtrail
