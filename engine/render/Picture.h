#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class FieldCheck;

// An RGBA picture in memory, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4
    uint64_t id = 0;              // unique per picture, for caches of uploaded textures
};

using PicturePtr = std::shared_ptr<const Picture>;

namespace Pictures {
// A PNG (or JPEG, BMP, TGA) under the content folder, by content path with or
// without the ".png" extension. Loaded once and shared; a missing or broken file
// logs an error naming it and gives null.
PicturePtr Load(const std::string& contentPath);
// Why the picture at `contentPath` cannot be shown (reads it once, as Load
// does), or empty when it can or the path is empty.
std::string Problem(const std::string& contentPath);
// Warns on `field` when the picture it names cannot be shown, saying what is
// shown instead (`otherwise`).
void Check(FieldCheck& check, const std::string& field, const std::string& contentPath, const char* otherwise);
// A picture from a file anywhere (fonts, tests); null with an error message on failure.
PicturePtr LoadFile(const std::string& filePath, std::string* error = nullptr);
// Wraps pixels made in code (the font atlas, the particle dot).
PicturePtr Make(int width, int height, std::vector<uint8_t> rgba);
// Writes RGBA pixels (bottom row first when flipRows) as PNG; false on failure.
bool SavePng(const std::string& filePath, int width, int height, const std::vector<uint8_t>& rgba, bool bottomRowFirst);
void ClearCache();
}  // namespace Pictures

}  // namespace engine
