#include <future>
#include <random>
#include <vector>

#include "engine/backend/TextureCache.h"
#include "tests/drawing/GlFixture.h"

using namespace engine;

namespace {

using TextureUploadTest = GlFixture;

PicturePtr Noise(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (auto& b : rgba) b = static_cast<uint8_t>(random() & 255);
    return Pictures::Make(w, h, std::move(rgba));
}

// Every level of a texture, bottom row first, as GL holds it.
std::vector<std::vector<uint8_t>> Levels(GLuint texture, int w, int h) {
    std::vector<std::vector<uint8_t>> levels;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int level = 0;; ++level) {
        levels.emplace_back(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, levels.back().data());
        if (w == 1 && h == 1) return levels;
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
}

// The driver's own chain for the same picture, flipped as the cache flips it.
std::vector<std::vector<uint8_t>> DriverLevels(const Picture& p) {
    size_t stride = static_cast<size_t>(p.width) * 4;
    std::vector<uint8_t> flipped(p.pixels.size());
    for (int y = 0; y < p.height; ++y)
        std::copy_n(p.pixels.data() + static_cast<size_t>(p.height - 1 - y) * stride, stride,
                    flipped.data() + static_cast<size_t>(y) * stride);
    gl::Texture t = gl::MakeTexture(p.width, p.height, flipped.data(), true, true);
    return Levels(t.Get(), p.width, p.height);
}

// The pictures of the game are 64 and 96 texels square and the font atlases
// 1024 wide; the cache makes their mipmaps itself, at the first use or ahead of
// it on another thread (a start makes the font atlases' while its window
// opens), and a player must not see a texel of difference from the driver's.
TEST_F(TextureUploadTest, MipmapsMadeForAPictureAreTheDriversOwnTexelForTexel) {
    struct Case {
        int w, h;
    };
    for (bool ahead : {false, true})
        for (Case c : {Case{64, 64}, Case{96, 96}, Case{1024, 256}, Case{6, 12}, Case{2, 1}, Case{100, 60}}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (ahead ? ", made ahead" : ""));
            PicturePtr picture = Noise(c.w, c.h, static_cast<unsigned>(c.w * 31 + c.h));
            TextureCache cache;
            if (ahead) cache.Expect(std::async(std::launch::async, [&] { return TextureLevels::Of(picture); }).get());
            auto made = Levels(cache.Get(picture), c.w, c.h);
            auto driver = DriverLevels(*picture);
            ASSERT_EQ(made.size(), driver.size());
            for (size_t level = 0; level < made.size(); ++level)
                EXPECT_EQ(made[level], driver[level]) << "level " << level;
        }
}

}  // namespace

TEST(MipmapsTest, AreMadeHereOnlyWhereEverySideHalvesExactly) {
    struct Case {
        int w, h;
        bool here;
    };
    for (Case c : {Case{64, 64, true}, Case{96, 96, true}, Case{1024, 512, true}, Case{1, 1, true}, Case{3, 12, true},
                   Case{100, 60, false}, Case{5, 4, false}, Case{1024, 40, false}, Case{0, 4, false}})
        EXPECT_EQ(Mipmaps::MadeHere(c.w, c.h), c.here) << c.w << "x" << c.h;
}

TEST(MipmapsTest, ALevelIsTheRoundedMeanOfEachBlockAcrossThenDown) {
    // One texel of 2x2: across, (10+13+1)/2 = 12 and (200+1+1)/2 = 101; down, (12+101+1)/2 = 57.
    std::vector<uint8_t> block = {10, 0, 0, 0, 13, 0, 0, 0, 200, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(Mipmaps::LevelBelow(block.data(), 2, 2)[0], 57);
    // A side of 3 becomes its middle texel.
    std::vector<uint8_t> row = {1, 1, 1, 1, 9, 9, 9, 9, 250, 250, 250, 250};
    EXPECT_EQ(Mipmaps::LevelBelow(row.data(), 3, 1), (std::vector<uint8_t>{9, 9, 9, 9}));
}
