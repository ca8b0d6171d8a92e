#pragma once
#include <future>
#include <vector>

#include "engine/backend/TextureCache.h"

namespace engine {
class Scene;
}

namespace bombtrail {

// How a start loads the game while it opens the window and its GL context
// (`std::async(LoadAlongside, ...)`): on a thread of its own, since most of a
// cold start is the GL driver loading and none of the loading needs the
// window. The browser build has no threads: there the load runs when its
// result is asked for.
#if defined(__EMSCRIPTEN__)
inline constexpr std::launch LoadAlongside = std::launch::deferred;
#else
inline constexpr std::launch LoadAlongside = std::launch::async;
#endif

// What the first frame would otherwise make itself, made beside the loaded
// scene, without the window or GL: the fonts the labels of the scene and of
// its templates name (three, about 20 ms to bake), and their atlases' texture
// levels, for the renderer's texture cache.
std::vector<engine::TextureLevels> MakeAheadOfTheFirstFrame(const engine::Scene& scene);

}  // namespace bombtrail
