/*
 * Reads pictures from the content folder into RGBA pixels, keeps them by content path, and writes
 * PNG files. Draws and content checks go through the same cache, so a file is decoded once and
 * both see the same result, be it a picture or the reason there is none. Pictures made from pixels
 * or loaded by file path bypass that cache.
 */
#include "engine/render/Picture.h"

#include <algorithm>
#include <atomic>
#include <map>

#include <fmt/format.h>
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine::Pictures {

namespace {
struct Loaded {
    PicturePtr picture;
    std::string problem;  // empty when the picture loaded
};
std::map<std::string, Loaded>& Cache() {
    // Built at the first call, so it is ready even for code running during static initialisation.
    static std::map<std::string, Loaded> cache;
    return cache;
}
uint64_t NextId() {
    // Ids start at 1 and go up by one, so two pictures of a run never share one, even for the same
    // file read again.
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
    // The last argument asks for four channels whatever the file holds, hence the 4 in the size
    // below; `n` only receives the file's own count.
    stbi_uc* data = stbi_load(filePath.c_str(), &w, &h, &n, 4);
    if (!data) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unreadable picture";
        return nullptr;
    }
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return Make(w, h, std::move(pixels));
}

namespace {
Loaded Read(const std::string& contentPath) {
    auto file = Resources::Resolve(contentPath);
    // The path as written wins; the extension is added only when that finds nothing.
    if (!file) file = Resources::Resolve(contentPath, ".png");
    if (!file) {
        std::string why = Resources::CheckPath(contentPath);
        return {nullptr, fmt::format("picture \"{}\": {}", contentPath,
                                     why.empty() ? "no such file under the content folder" : why)};
    }
    std::string error;
    PicturePtr picture = LoadFile(file->string(), &error);
    if (!picture) return {nullptr, fmt::format("picture \"{}\" ({}): {}", contentPath, file->string(), error)};
    return {picture, ""};
}
// A picture is read once, whether a draw or a content check asks first; only a
// draw's first ask is logged here, since a check names the field itself.
const Loaded& LoadOnce(const std::string& contentPath, bool log) {
    auto& cache = Cache();
    if (auto it = cache.find(contentPath); it != cache.end()) return it->second;
    // Failures are stored too. Map entries stay in place as others are added, so the returned
    // reference holds until the cache is cleared.
    Loaded& loaded = cache[contentPath] = Read(contentPath);
    if (log && !loaded.problem.empty()) Debug::LogError("{}", loaded.problem);
    return loaded;
}
}  // namespace

PicturePtr Load(const std::string& contentPath) {
    if (contentPath.empty()) return nullptr;
    // Hands out a shared pointer, so a picture in use outlives ClearCache.
    return LoadOnce(contentPath, true).picture;
}

std::string Problem(const std::string& contentPath) {
    if (contentPath.empty()) return "";
    return LoadOnce(contentPath, false).problem;
}

void Check(FieldCheck& check, const std::string& field, const std::string& contentPath, const char* otherwise) {
    std::string problem = Problem(contentPath);
    if (!problem.empty()) check.Warn(field.c_str(), problem + "; " + otherwise);
}

bool SavePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgba,
             bool bottomRowFirst) {
    // Sizes are tested first, since a negative one would turn huge in the cast.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return false;
    int stride = width * 4;
    if (!bottomRowFirst) return stbi_write_png(filePath.c_str(), width, height, 4, rgba.data(), stride) != 0;
    std::vector<uint8_t> flipped(static_cast<size_t>(stride) * static_cast<size_t>(height));
    // Copies rows in reverse, as the PNG writer takes the top row first: with three rows, output
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.data() + static_cast<size_t>(height - 1 - y) * static_cast<size_t>(stride), stride,
                    flipped.data() + static_cast<size_t>(y) * static_cast<size_t>(stride));
    return stbi_write_png(filePath.c_str(), width, height, 4, flipped.data(), stride) != 0;
}

// Later asks read the files again, which also retries those that failed.
void ClearCache() { Cache().clear(); }

}  // namespace engine::Pictures
