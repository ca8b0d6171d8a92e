#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/Gl.h"
#include "engine/render/Picture.h"

namespace engine {

// GL textures for pictures, uploaded on first use and kept while the picture lives.
class TextureCache {
public:
    TextureCache();
    GLuint White() const { return white.Get(); }
    // Null pictures give the white texture.
    GLuint Get(const PicturePtr& picture, bool repeat = true);
    void Clear() { textures.clear(); }

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        gl::Texture texture;
    };
    gl::Texture white;
    std::unordered_map<uint64_t, Entry> textures;
};

// Mipmaps made here rather than by the GL driver: the software driver builds
// its own with a shader it compiles on first use, which costs the first frame
// a tenth of a second. These are the same texels it makes: each level halves
// each side (a side of 1 stays, a side of 3 becomes its middle texel), and a
// texel is the mean of its 2×2 block, rounded the driver's way (each pair
// across, then the two rows, rounding halves up).
namespace Mipmaps {
// Whether every level of a picture this size halves exactly as above; other
// sizes are left to the driver.
bool MadeHere(int width, int height);
// The level below an RGBA level (top row first), of size max(1, side / 2).
std::vector<uint8_t> LevelBelow(const uint8_t* rgba, int width, int height);
}  // namespace Mipmaps

}  // namespace engine
