/*
 * Turns pictures into GL textures, each uploaded at the first Get and found by picture id
 * afterwards. An upload takes its mipmap levels from the ones handed to Expect if there are some,
 * else makes them on the spot, or leaves sizes that do not halve exactly to the driver. The maps
 * hold pictures weakly, so caching does not keep a picture alive. The constructor and Get need a
 * current GL context, while TextureLevels::Of makes no GL calls.
 */
#include "engine/backend/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace Mipmaps {

namespace {
int Half(int side) { return std::max(1, side / 2); }
// 3 passes because its middle texel alone stands for the whole side; 5 would leave a texel without
// a partner.
bool HalvesExactly(int side) { return side == 1 || side == 3 || side % 2 == 0; }
// The two source texels a texel of the level below averages along one side.
void Pair(int index, int side, int& a, int& b) {
    if (side == 1) a = b = 0;
    else if (side == 3) a = b = 1;
    else a = 2 * index, b = 2 * index + 1;
}
// Taking the mean in two steps can round up twice: a block of 0, 1 over 0, 0 gives 1 and 0, then
// 1, though its plain mean is 0.25.
int Mean(int a, int b) { return (a + b + 1) >> 1; }
}  // namespace

// Walks the sizes down to 1×1: 12×8 passes through 6×4 and 3×2, while a side of 10 fails once it
// reaches 5.
bool MadeHere(int width, int height) {
    for (int w = width, h = height; w > 1 || h > 1; w = Half(w), h = Half(h))
        if (!HalvesExactly(w) || !HalvesExactly(h)) return false;
    // The loop alone would let a size of zero by zero through.
    return width > 0 && height > 0;
}

// Expects width × height × 4 bytes and sides that pass HalvesExactly. Where a side is 1 or 3 both
// indices from Pair are equal, so the same texel is averaged with itself and keeps its value.
std::vector<uint8_t> LevelBelow(const uint8_t* rgba, int width, int height) {
    int w = Half(width), h = Half(height);
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    auto at = [rgba, width](int x, int y, int c) {
        return static_cast<int>(rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4 +
                                     static_cast<size_t>(c)]);
    };
    for (int y = 0; y < h; ++y) {
        int y0 = 0, y1 = 0;
        Pair(y, height, y0, y1);
        for (int x = 0; x < w; ++x) {
            int x0 = 0, x1 = 0;
            Pair(x, width, x0, x1);
            uint8_t* texel = out.data() + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            for (int c = 0; c < 4; ++c)
                texel[c] = static_cast<uint8_t>(Mean(Mean(at(x0, y0, c), at(x1, y0, c)), Mean(at(x0, y1, c), at(x1, y1, c))));
        }
    }
    return out;
}

}  // namespace Mipmaps

namespace {

// Pictures are stored top row first and GL wants the bottom row first. Each
// level is made from the flipped one above it: flipping the rows does not
// change which texels a block takes (heights halve exactly) and a mean does
// not depend on the order of its rows.
std::vector<std::vector<uint8_t>> FlippedLevels(const Picture& picture) {
    std::vector<std::vector<uint8_t>> levels(1, std::vector<uint8_t>(picture.pixels.size()));
    size_t stride = static_cast<size_t>(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.data() + static_cast<size_t>(picture.height - 1 - y) * stride, stride,
                    levels[0].data() + static_cast<size_t>(y) * stride);
    // Here w and h are the size of the level above, so the loop stops once a 1×1 level has been
    // added: 8×4 gives four levels.
    for (int w = picture.width, h = picture.height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
        levels.push_back(Mipmaps::LevelBelow(levels.back().data(), w, h));
    return levels;
}

gl::Texture UploadLevels(const Picture& picture, const std::vector<std::vector<uint8_t>>& levels, bool repeat) {
    // glTexImage2D fills whichever texture is bound, so this relies on MakeEmptyTexture leaving
    // the new one bound. The sizes must shrink by the same rule as in FlippedLevels, or they would
    // not match the data.
    gl::Texture texture = gl::MakeEmptyTexture(true, repeat);
    int w = picture.width, h = picture.height;
    for (size_t i = 0; i < levels.size(); ++i, w = std::max(1, w / 2), h = std::max(1, h / 2))
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     levels[i].data());
    return texture;
}

gl::Texture UploadFlipped(const Picture& picture, bool repeat) {
    size_t stride = static_cast<size_t>(picture.width) * 4;
    std::vector<unsigned char> flipped(picture.pixels.size());
    for (int y = 0; y < picture.height; ++y)
        std::copy_n(picture.pixels.data() + static_cast<size_t>(picture.height - 1 - y) * stride, stride,
                    flipped.data() + static_cast<size_t>(y) * stride);
    return gl::MakeTexture(picture.width, picture.height, flipped.data(), true, repeat);
}

}  // namespace

TextureLevels TextureLevels::Of(const PicturePtr& picture) {
    // A null picture, or a size MadeHere refuses, leaves the levels empty, and Expect then ignores
    // the result.
    TextureLevels made{picture, picture ? picture->id : 0, {}};
    if (picture && picture->width > 0 && Mipmaps::MadeHere(picture->width, picture->height))
        made.levels = FlippedLevels(*picture);
    return made;
}

TextureCache::TextureCache() {
    const unsigned char px[4] = {255, 255, 255, 255};
    white = gl::MakeTexture(1, 1, px, false, true);
}

void TextureCache::Expect(TextureLevels levels) {
    // Once a texture is uploaded, Get returns it without looking at the expected levels, so
    // keeping them would only hold memory.
    if (levels.levels.empty() || levels.picture.expired() || textures.count(levels.id)) return;
    uint64_t id = levels.id;
    expected.insert_or_assign(id, std::move(levels));
}

// Forgets uploads, and levels made ahead, of pictures that are gone.
void TextureCache::ForgetTheGone() {
    for (auto e = textures.begin(); e != textures.end();)
        e = e->second.picture.expired() ? textures.erase(e) : std::next(e);
    for (auto e = expected.begin(); e != expected.end();)
        e = e->second.picture.expired() ? expected.erase(e) : std::next(e);
}

// The value of `repeat` counts only at the picture's first upload; later calls get that same
// texture whatever they pass.
GLuint TextureCache::Get(const PicturePtr& picture, bool repeat) {
    if (!picture || picture->width <= 0) return white.Get();
    auto it = textures.find(picture->id);
    if (it != textures.end()) return it->second.texture.Get();
    // Clearing out only on a miss keeps repeated Gets to one lookup, so a gone picture's texture
    // stays until another picture is first uploaded.
    ForgetTheGone();
    Entry entry{picture, {}};
    if (auto ahead = expected.find(picture->id); ahead != expected.end()) {
        entry.texture = UploadLevels(*picture, ahead->second.levels, repeat);
        expected.erase(ahead);
    } else if (Mipmaps::MadeHere(picture->width, picture->height)) {
        entry.texture = UploadLevels(*picture, FlippedLevels(*picture), repeat);
    } else {
        entry.texture = UploadFlipped(*picture, repeat);
    }
    // Read before the move hands the texture over to the map.
    GLuint name = entry.texture.Get();
    textures.emplace(picture->id, std::move(entry));
    return name;
}

}  // namespace engine
