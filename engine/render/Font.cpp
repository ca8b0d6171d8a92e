/*
 * Bakes a TrueType file into one glyph texture with per-glyph offsets, then turns strings into
 * textured quads. Font::Get resolves a name to a file, has LoadFontFile bake it at one fixed pixel
 * size, and caches the result for later callers. Layout and LineWidth decode UTF-8, look up each
 * glyph and scale the baked measures by requested size over baked size. Baked offsets run y down
 * and layout runs y up, so vertical signs flip when quads are made.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Glyphs are packed into a square this wide; the atlas keeps only the rows they
// use (rounded up to a power of two, so its mipmaps average the same texels as
// the square's would).
constexpr int AtlasSize = 1024;
constexpr int Padding = 2;
const char* SystemFontFolder = "/usr/share/fonts/truetype/dejavu/";

// A byte that cannot start a sequence, or a sequence cut off by the end of the string, gives '?'
// and decoding resumes at the next byte.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. For bytes C3 A9, extra is 1, C3 & 1F
        // gives 3, and (3 << 6) | 29 gives E9, code point 233.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}
// The rows of the square the glyphs reach, with their padding below, as a power of two.
int UsedHeight(const std::vector<stbtt_packedchar>& packed) {
    int bottom = 0;
    for (const auto& p : packed) bottom = std::max(bottom, static_cast<int>(p.y1) + Padding);
    // Doubling from 1 gives 512 for a lowest row of 300, and stops at the height of the square.
    int height = 1;
    while (height < bottom && height < AtlasSize) height *= 2;
    return height;
}
}  // namespace

std::shared_ptr<Font> LoadFontFile(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font file";
        return nullptr;
    }
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font";
        return nullptr;
    }
    std::vector<unsigned char> alpha(static_cast<size_t>(AtlasSize) * AtlasSize);
    std::vector<stbtt_packedchar> packed(Font::CharCount);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), AtlasSize, AtlasSize, 0, Padding, nullptr)) {
        error = "cannot pack the font";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, Font::BakedSize, Font::FirstChar, Font::CharCount, packed.data());
    // Packing ends before the result is checked, so the packer's working memory is freed on
    // failure too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the font's glyphs do not fit the atlas";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    // Uses the pixel height the glyphs were packed with, so line metrics and glyph offsets share
    // one scale.
    float scale = stbtt_ScaleForPixelHeight(&info, Font::BakedSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    font->ascent = static_cast<float>(a) * scale;
    font->descent = static_cast<float>(d) * scale;
    font->lineGap = static_cast<float>(g) * scale;
    int height = UsedHeight(packed);
    constexpr float across = 1.0f / AtlasSize;
    // v is taken over the trimmed height and flipped, because packed rows count downwards: with
    // 512 rows kept, row 128 gets 1 - 128 / 512 = 0.75.
    const float down = 1.0f / static_cast<float>(height);
    for (const auto& p : packed)
        font->glyphs.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, static_cast<float>(p.x0) * across,
                                1 - static_cast<float>(p.y0) * down, static_cast<float>(p.x1) * across,
                                1 - static_cast<float>(p.y1) * down, p.xadvance});
    size_t texels = static_cast<size_t>(AtlasSize) * static_cast<size_t>(height);
    std::vector<uint8_t> rgba(texels * 4, 255);
    // The kept rows are the first ones of the square at the same width, so one index serves both
    // buffers.
    for (size_t i = 0; i < texels; ++i) rgba[i * 4 + 3] = alpha[i];
    font->atlas = Pictures::Make(AtlasSize, height, std::move(rgba));
    return font;
}

std::shared_ptr<Font> Font::Get(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    std::string key = name.empty() ? "DejaVuSans" : name;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string file;
    if (auto content = Resources::Resolve(key); content) file = content->string();
    else if (auto withExt = Resources::Resolve(key, ".ttf"); withExt) file = withExt->string();
    else file = SystemFontFolder + key + ".ttf";
    std::string error;
    auto font = LoadFontFile(file, error);
    if (!font) Debug::LogError("font \"{}\" ({}): {}", key, file, error);
    // A failed load is stored as null too, so a missing font is tried and logged once per name.
    cache[key] = font;
    return font;
}

std::shared_ptr<Font> Font::Default() { return Get(""); }

const Font::Glyph& Font::GlyphFor(uint32_t cp) const {
    // Codes outside 32 to 255 fall back to '?', which keeps the index inside the table.
    if (cp < FirstChar || cp >= FirstChar + CharCount) cp = '?';
    return glyphs[cp - FirstChar];
}

float Font::LineWidth(const std::string& utf8, float fontSize) const {
    float s = fontSize / BakedSize, w = 0;
    for (uint32_t cp : DecodeUtf8(utf8)) w += GlyphFor(cp).advance * s;
    return w;
}

TextLayout Font::Layout(const std::string& utf8, const TextLayoutOptions& o) const {
    const float s = o.fontSize / BakedSize;
    // descent is negative below the baseline, so subtracting it adds to the height.
    const float lineHeight = (ascent - descent + lineGap) * s * o.lineSpacing;
    // Break into lines: at '\n', and at spaces when wrapping.
    std::vector<std::vector<uint32_t>> lines(1);
    std::vector<float> widths(1, 0);
    auto codes = DecodeUtf8(utf8);
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t cp = codes[i];
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        if (o.wrap && cp == ' ' && o.boxSize.x > 0) {
            // Measures the space and the word after it as one unit. With a box 100 wide, 80 used
            // and a unit of 30, the line breaks and the space is dropped. An empty line never
            // breaks, so a word wider than the box overflows instead of leaving a blank line.
            float word = GlyphFor(' ').advance * s;
            for (size_t k = i + 1; k < codes.size() && codes[k] != ' ' && codes[k] != '\n'; ++k)
                word += GlyphFor(codes[k]).advance * s;
            if (widths.back() > 0 && widths.back() + word > o.boxSize.x) {
                lines.emplace_back();
                widths.push_back(0);
                continue;
            }
        }
        lines.back().push_back(cp);
        widths.back() += GlyphFor(cp).advance * s;
    }
    // The anchors are declared in rows of three: MiddleRight is 5, giving column 2 and row 1.
    int col = static_cast<int>(o.alignment) % 3, row = static_cast<int>(o.alignment) / 3;
    float total = lineHeight * static_cast<float>(lines.size());
    float top = o.boxMin.y + o.boxSize.y;
    // For a box 100 high at y 0 and 40 of text, top is 70, leaving 30 above and below.
    if (row == 1) top = o.boxMin.y + (o.boxSize.y + total) * 0.5f;
    if (row == 2) top = o.boxMin.y + total;

    TextLayout out;
    out.lines = static_cast<int>(lines.size());
    out.size = {0, total};
    for (size_t li = 0; li < lines.size(); ++li) {
        float w = widths[li];
        out.size.x = std::max(out.size.x, w);
        float x = o.boxMin.x + (col == 0 ? 0 : col == 1 ? (o.boxSize.x - w) * 0.5f : o.boxSize.x - w);
        float baseline = top - static_cast<float>(li) * lineHeight - ascent * s * o.lineSpacing;
        for (uint32_t cp : lines[li]) {
            const Glyph& g = GlyphFor(cp);
            // Blank glyphs such as the space make no quad but still move the pen. y1 is the
            // glyph's lower edge, so it supplies the quad's minimum y and pairs with v1.
            if (g.x1 > g.x0)
                out.quads.push_back({{x + g.x0 * s, baseline - g.y1 * s}, {x + g.x1 * s, baseline - g.y0 * s},
                                     {g.u0, g.v1}, {g.u1, g.v0}});
            x += g.advance * s;
        }
    }
    return out;
}

}  // namespace engine
