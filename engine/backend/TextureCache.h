#pragma once
#include <unordered_map>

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

}  // namespace engine
