#include "engine/backend/TextureCache.h"

#include <algorithm>
#include <vector>

namespace engine {

TextureCache::TextureCache() {
    const unsigned char px[4] = {255, 255, 255, 255};
    white = gl::MakeTexture(1, 1, px, false, true);
}

GLuint TextureCache::Get(const PicturePtr& picture, bool repeat) {
    if (!picture || picture->width <= 0) return white.Get();
    auto it = textures.find(picture->id);
    if (it != textures.end()) return it->second.texture.Get();
    // Pictures are stored top row first; GL wants the bottom row first.
    size_t stride = static_cast<size_t>(picture->width) * 4;
    std::vector<unsigned char> flipped(picture->pixels.size());
    for (int y = 0; y < picture->height; ++y)
        std::copy_n(picture->pixels.data() + static_cast<size_t>(picture->height - 1 - y) * stride, stride,
                    flipped.data() + static_cast<size_t>(y) * stride);
    // Forget uploads of pictures that are gone.
    for (auto e = textures.begin(); e != textures.end();)
        e = e->second.picture.expired() ? textures.erase(e) : std::next(e);
    Entry entry{picture, gl::MakeTexture(picture->width, picture->height, flipped.data(), true, repeat)};
    GLuint name = entry.texture.Get();
    textures.emplace(picture->id, std::move(entry));
    return name;
}

}  // namespace engine
