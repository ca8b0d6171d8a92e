#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/backend/Gl.h"
#include "engine/render/Picture.h"

namespace engine {

// A picture's texture levels as GL takes them (level 0 and each level below,
// bottom row first), made ahead of the upload on any thread: a start makes the
// font atlases' while the window opens.
struct TextureLevels {
    std::weak_ptr<const Picture> picture;
    uint64_t id = 0;
    std::vector<std::vector<uint8_t>> levels;  // empty where the driver makes the mipmaps
    static TextureLevels Of(const PicturePtr& picture);
};

// GL textures for pictures, uploaded on first use and kept while the picture lives.
class TextureCache {
public:
    TextureCache();
    GLuint White() const { return white.Get(); }
    // Null pictures give the white texture.
    GLuint Get(const PicturePtr& picture, bool repeat = true);
    // Keeps levels made ahead until their picture's first Get, which uploads
    // them instead of making them.
    void Expect(TextureLevels levels);
    void Clear() {
        textures.clear();
        expected.clear();
    }

private:
    struct Entry {
        std::weak_ptr<const Picture> picture;
        gl::Texture texture;
    };
    void ForgetTheGone();
    gl::Texture white;
    std::unordered_map<uint64_t, Entry> textures;
    std::unordered_map<uint64_t, TextureLevels> expected;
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
// The level below an RGBA level, of size max(1, side / 2), its rows in the
// same order (top or bottom row first: a block's rows are the same either way).
std::vector<uint8_t> LevelBelow(const uint8_t* rgba, int width, int height);
}  // namespace Mipmaps

}  // namespace engine
