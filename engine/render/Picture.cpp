/*
 * Loads pictures as four-channel RGBA, shares them through a cache keyed by content path, and
 * writes pixels back out as PNG. Load finds the file and hands it to LoadFile, which decodes it
 * and passes the pixels to Make, where a picture gets its id. LoadFile and Make do not touch the
 * cache.
 */
#include "engine/render/Picture.h"

#include <algorithm>
#include <atomic>
#include <map>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::Pictures {

namespace {
std::map<std::string, PicturePtr>& Cache() {
    static std::map<std::string, PicturePtr> cache;
    return cache;
}
uint64_t NextId() {
    // Counting starts at 1, so the default id of 0 belongs to no picture from Make.
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

PicturePtr Make(int width, int height, std::vector<uint8_t> rgba) {
    auto p = std::make_shared<Picture>();
    p->width = width;
    p->height = height;
    p->pixels = std::move(rgba);
    p->id = NextId();
    return p;
}

PicturePtr LoadFile(const std::string& filePath, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever the file holds, which the size of the copy below relies on; n
    // only receives the file's own channel count.
    stbi_uc* data = stbi_load(filePath.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture";
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return Make(w, h, std::move(pixels));
}

PicturePtr Load(const std::string& contentPath) {
    if (contentPath.empty()) return nullptr;
    auto& cache = Cache();
    // The key is the path as given, so "a" and "a.png" get separate entries even for the same
    // file. A null entry counts as found, so a failed path is not tried again until ClearCache.
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    auto file = Resources::Resolve(contentPath);
    if (!file) file = Resources::Resolve(contentPath, ".png");
    PicturePtr picture;
    if (!file) {
        std::string why = Resources::CheckPath(contentPath);
        Debug::LogError("picture \"{}\": {}", contentPath, why.empty() ? "no such file under the content folder" : why);
    } else {
        std::string error;
        picture = LoadFile(file->string(), &error);
        if (!picture) Debug::LogError("picture \"{}\" ({}): {}", contentPath, file->string(), error);
    }
    cache[contentPath] = picture;  // a broken file is reported once
    return picture;
}

bool SavePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgba,
             bool bottomRowFirst) {
    // The product is taken in size_t, as it could overflow an int. A longer buffer is accepted and
    // its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    int stride = width * 4;
    if (!bottomRowFirst) return stbi_write_png(filePath.c_str(), width, height, 4, rgba.data(), stride) != 0;
    // The PNG is written top row first, so the rows are copied in reverse: at height 3, output row
    // 0 comes from input row 2.
    std::vector<uint8_t> flipped(static_cast<size_t>(stride) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(stride), stride,
                    flipped.data() + static_cast<size_t>(y) * static_cast<size_t>(stride));
    return stbi_write_png(filePath.c_str(), width, height, 4, flipped.data(), stride) != 0;
}

// Pictures still held elsewhere live on through their shared pointers; a later Load reads the file
// again and gives a new id.
void ClearCache() { Cache().clear(); }

}  // namespace engine::Pictures
