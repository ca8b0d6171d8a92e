/*
 * Turns a font name into a baked glyph atlas with metrics, and turns text into textured quads. A
 * name is resolved to a file under the content folder, read and checked as TrueType, then packed
 * by stb_truetype into one square whose used rows become the atlas picture. Layout and width
 * measuring share the same UTF-8 decoding and glyph lookup, and scale baked pixels by the font
 * size over the baked size. Lookups by name keep their results for good, failures included, so a
 * file added later under a name that failed is not noticed.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <map>
#include <optional>

#include <fmt/format.h>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Resources.h"

namespace engine {

namespace {
// Glyphs are packed into a square this wide; the atlas keeps only the rows they
// use (rounded up to a power of two, so its mipmaps average the same texels as
// the square's would).
constexpr int AtlasSize = 1024;
// Empty texels between packed glyphs, so that filtering at a glyph's edge does not pick up its
// neighbour.
constexpr int Padding = 2;
constexpr const char* DefaultFace = "DejaVuSans";

// The lead byte's high bits tell how many bytes follow, and each of those adds six bits. For C3
// A9, one byte follows: C3 & 1F is 3, and 3 << 6 joined with 29 gives E9, the code of é.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A byte that cannot lead, or a sequence cut off by the end of the string, gives one '?'
        // and moves on a single byte, so decoding always advances and the loop below stays inside
        // the string.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back('?');
            ++i;
            continue;
        }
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
    // A lowest edge of 509 gives a bottom of 511 and so 512 rows; 511 gives 513 and so 1024. The
    // height never passes AtlasSize, which keeps the copy of the rows inside the packed square.
    int height = 1;
    while (height < bottom && height < AtlasSize) height *= 2;
    return height;
}

// The face's file under the content folder: a content path ("Fonts/Title.ttf",
// the extension may be left off), or a bare name for a face of the content's
// Fonts folder ("DejaVuSans-Bold"). Faces ship with the content, so every
// machine and the page draw the same glyphs whatever fonts are installed.
std::optional<std::filesystem::path> FontFile(const std::string& key, std::string& error) {
    // The exact path wins over the one with the extension, and the Fonts folder is tried last,
    // only for a key without a slash.
    if (auto file = Resources::Resolve(key)) return file;
    if (auto file = Resources::Resolve(key, ".ttf")) return file;
    const bool bare = key.find('/') == std::string::npos;
    if (bare)
        if (auto file = Resources::Resolve("Fonts/" + key, ".ttf")) return file;
    std::string why = Resources::CheckPath(key);
    error = !why.empty() ? why
            : bare       ? "no such font in the content folder's Fonts"
                         : "no such font under the content folder";
    return std::nullopt;
}

std::string Said(const std::string& key, const std::optional<std::filesystem::path>& file, const std::string& error) {
    return fmt::format("font \"{}\"{}: {}", key, file ? " (" + file->string() + ")" : "", error);
}

// An empty name and the default's own name become one key, so they share a cache entry.
std::string KeyOf(const std::string& name) { return name.empty() ? DefaultFace : name; }

// A face is far smaller than this.
constexpr size_t MostFontBytes = 32u << 20;

// The face's bytes with `info` set up from them, or empty with `error` said.
std::vector<unsigned char> ReadFace(const std::filesystem::path& file, stbtt_fontinfo& info, std::string& error) {
    std::optional<std::string> bytes = RegularFile::Read(file, MostFontBytes, error);
    if (!bytes || bytes->empty()) {
        // Joins the reader's reason into one sentence: a reason starting with "is " follows as ":
        // it is ...". A file that is merely empty has no reason and leaves the plain message.
        if (!error.empty()) error = (error.starts_with("is ") ? ": it " : ": ") + error;
        error = "cannot read the font file" + error;
        return {};
    }
    std::vector<unsigned char> ttf(bytes->begin(), bytes->end());
    int offset = stbtt_GetFontOffsetForIndex(ttf.data(), 0);
    // `info` keeps pointing into these bytes. Returning the vector hands over the same buffer, so
    // `info` is usable only while the caller keeps the result.
    if (offset >= 0 && stbtt_InitFont(&info, ttf.data(), offset)) return ttf;
    error = "not a TrueType font";
    return {};
}
}  // namespace

std::shared_ptr<Font> LoadFontFile(const std::string& file, std::string& error) {
    stbtt_fontinfo info;
    std::vector<unsigned char> ttf = ReadFace(file, info, error);
    if (ttf.empty()) return nullptr;
    std::vector<unsigned char> alpha(static_cast<size_t>(AtlasSize) * AtlasSize);
    std::vector<stbtt_packedchar> packed(Font::CharCount);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, alpha.data(), AtlasSize, AtlasSize, 0, Padding, nullptr)) {
        error = "cannot pack the font";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pc, 1, 1);
    // Gives zero when even one glyph finds no room, and then the whole font is refused.
    int ok = stbtt_PackFontRange(&pc, ttf.data(), 0, Font::BakedSize, Font::FirstChar, Font::CharCount, packed.data());
    // Comes before the check of `ok`, so the packer's own memory is released on failure too.
    stbtt_PackEnd(&pc);
    if (!ok) {
        error = "the font's glyphs do not fit the atlas";
        return nullptr;
    }
    auto font = std::make_shared<Font>();
    float scale = stbtt_ScaleForPixelHeight(&info, Font::BakedSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&info, &a, &d, &g);
    font->ascent = static_cast<float>(a) * scale;
    // Descent is normally negative, being below the baseline, which is why the line height
    // subtracts it.
    font->descent = static_cast<float>(d) * scale;
    font->lineGap = static_cast<float>(g) * scale;
    int height = UsedHeight(packed);
    constexpr float across = 1.0f / AtlasSize;
    // v is measured over the trimmed height and turned to point up: with 512 rows, a glyph's top
    // at row 128 gets v = 0.75.
    const float down = 1.0f / static_cast<float>(height);
    for (const auto& p : packed)
        font->glyphs.push_back({p.xoff, p.yoff, p.xoff2, p.yoff2, static_cast<float>(p.x0) * across,
                                1 - static_cast<float>(p.y0) * down, static_cast<float>(p.x1) * across,
                                1 - static_cast<float>(p.y1) * down, p.xadvance});
    size_t texels = static_cast<size_t>(AtlasSize) * static_cast<size_t>(height);
    std::vector<uint8_t> rgba(texels * 4, 255);
    // Rows are stored top first at full width, so the kept rows are simply the start of `alpha`.
    // Colour stays white everywhere, so filtering changes only the coverage.
    for (size_t i = 0; i < texels; ++i) rgba[i * 4 + 3] = alpha[i];
    font->atlas = Pictures::Make(AtlasSize, height, std::move(rgba));
    return font;
}

std::shared_ptr<Font> Font::Get(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Font>> cache;
    const std::string key = KeyOf(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string error;
    std::shared_ptr<Font> font;
    auto file = FontFile(key, error);
    if (file) font = LoadFontFile(file->string(), error);
    if (!font) Debug::LogError("{}", Said(key, file, error));
    // A null is stored as well, so a broken font is logged once and not read again at every draw.
    cache[key] = font;
    return font;
}

std::string Font::Problem(const std::string& name) {
    static std::map<std::string, std::string> cache;
    const std::string key = KeyOf(name);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string error;
    auto file = FontFile(key, error);
    stbtt_fontinfo info;
    // Reading the face's tables is enough to know it draws; baking its atlas waits for a draw.
    if (file) ReadFace(*file, info, error);
    // `error` is still empty only if the file was found and its tables were accepted.
    return cache[key] = error.empty() ? "" : Said(key, file, error);
}

std::shared_ptr<Font> Font::Default() { return Get(""); }

const Font::Glyph& Font::GlyphFor(uint32_t cp) const {
    // Codes outside 32 to 255 are drawn as '?', which also keeps the index within the baked
    // glyphs: é (233) is entry 201.
    if (cp < FirstChar || cp >= FirstChar + CharCount) cp = '?';
    return glyphs[cp - FirstChar];
}

float Font::LineWidth(const std::string& utf8, float fontSize) const {
    float s = fontSize / BakedSize, w = 0;
    // The text is measured as a single line; '\n' does not start a new one here.
    for (uint32_t cp : DecodeUtf8(utf8)) w += GlyphFor(cp).advance * s;
    return w;
}

TextLayout Font::Layout(const std::string& utf8, const TextLayoutOptions& o) const {
    const float s = o.fontSize / BakedSize;
    const float lineHeight = (ascent - descent + lineGap) * s * o.lineSpacing;
    // Break into lines: at '\n', and at spaces when wrapping.
    std::vector<std::vector<uint32_t>> lines(1);
    // Grows in step with `lines`. Starting with one entry means empty text still counts as one
    // line high.
    std::vector<float> widths(1, 0);
    auto codes = DecodeUtf8(utf8);
    for (size_t i = 0; i < codes.size(); ++i) {
        uint32_t cp = codes[i];
        if (cp == '\n') {
            lines.emplace_back();
            widths.push_back(0);
            continue;
        }
        // At a space, the space and the whole next word are measured together. In a box 100 wide,
        // a line at 70 with a space of 5 and a word of 30 would reach 105, so the line ends and
        // the space is dropped. A word wider than the box is never split, and an empty line is
        // never broken.
        if (o.wrap && cp == ' ' && o.boxSize.x > 0) {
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
    // Relies on the order of TextAnchor, three columns to a row: LowerCenter is 7, so column 1 and
    // row 2.
    int col = static_cast<int>(o.alignment) % 3, row = static_cast<int>(o.alignment) / 3;
    float total = lineHeight * static_cast<float>(lines.size());
    // The top edge of the text block, y up. For a box from 0 to 100 and text 40 high, it is 100
    // for upper, 70 for middle and 40 for lower.
    float top = o.boxMin.y + o.boxSize.y;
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
            // A glyph without width, such as a space, needs no quad but still moves the pen.
            if (g.x1 > g.x0)
                out.quads.push_back({{x + g.x0 * s, baseline - g.y1 * s}, {x + g.x1 * s, baseline - g.y0 * s},
                                     {g.u0, g.v1}, {g.u1, g.v0}});
            x += g.advance * s;
        }
    }
    return out;
}

}  // namespace engine
