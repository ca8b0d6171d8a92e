#pragma once
#include "engine/core/EnumRange.h"
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Picture.h"

namespace engine {

// Where text sits in its box.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
ENGINE_ENUM_RANGE(TextAnchor, UpperLeft, LowerRight)

struct GlyphQuad {
    Vector2 min, max;      // in layout units, y up
    Vector2 uvMin, uvMax;  // in the atlas, v up (atlas rows uploaded bottom first)
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vector2 size{0, 0};  // extent of the laid-out text
    int lines = 0;
};

struct TextLayoutOptions {
    float fontSize = 32;   // line height in layout units, as on a UI label
    Vector2 boxMin{0, 0};  // the box the text is aligned in (y up)
    Vector2 boxSize{0, 0};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;     // break lines at spaces to fit the box width
    float lineSpacing = 1;
};

// A TrueType font baked into an alpha atlas (Latin-1 characters).
class Font {
public:
    // A content path ("Fonts/Title.ttf") or the name of a face in the content's
    // Fonts folder ("DejaVuSans-Bold"); empty gives the default, DejaVu Sans.
    // Loaded once; null with an error logged.
    static std::shared_ptr<Font> Get(const std::string& name);
    // Why the face `name` cannot be drawn (its file is missing, unreadable or no
    // TrueType font), or empty when it can. Cheap: the atlas is not baked.
    static std::string Problem(const std::string& name);
    static std::shared_ptr<Font> Default();

    // White pixels whose alpha is the glyph coverage, top row first.
    const PicturePtr& Atlas() const { return atlas; }
    TextLayout Layout(const std::string& utf8, const TextLayoutOptions& options) const;
    float LineWidth(const std::string& utf8, float fontSize) const;

    struct Glyph {
        float x0, y0, x1, y1;  // offsets from the pen at the baseline, baked pixels, y down
        float u0, v0, u1, v1;
        float advance;
    };
    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 224;
    static constexpr float BakedSize = 48;

private:
    const Glyph& GlyphFor(uint32_t codepoint) const;
    std::vector<Glyph> glyphs;
    float ascent = 0, descent = 0, lineGap = 0;  // baked pixels
    PicturePtr atlas;
    friend std::shared_ptr<Font> LoadFontFile(const std::string& file, std::string& error);
};

}  // namespace engine
