#pragma once
#include "engine/core/EnumRange.h"
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
ENGINE_ENUM_RANGE(ImageType, Simple, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
ENGINE_ENUM_RANGE(FillMethod, Horizontal, Radial360)
// Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

// A picture (or a plain colour) filling its rectangle, optionally only a part
// of it: a bar filling sideways or upwards, or a clock-like radial fill.
class Image : public Graphic {
public:
    std::string sprite;  // content path of a PNG; empty for a plain colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    ENGINE_FIELDS_WITH_BASE(Image, Graphic, sprite, type, fillMethod, fillOrigin, fillAmount, fillClockwise)

    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float v) { fillAmount = Clamp01(v); }
    void SetSprite(const std::string& path) { sprite = path; }
    // A picture that cannot be shown is told when the content is read.
    void CheckFields(FieldCheck& check);
    // A picture made in code, shown instead of `sprite`.
    void SetPicture(PicturePtr p) { picture = std::move(p); }

    void BuildMesh(std::vector<UIVertex>& out) const override;
    PicturePtr Texture() const override;

protected:
    // Rounded corners and outline, for the panel image.
    virtual Vector4 Shape(const engine::Rect&) const { return {0, 0, 0, 0}; }
    virtual Color OutlineColor() const { return {0, 0, 0, 0}; }

private:
    void Emit(std::vector<UIVertex>& out, const engine::Rect& r, const std::vector<Vector2>& polygon) const;
    PicturePtr picture;
};

// A panel drawn in code: a rectangle with rounded corners and an outline, in
// the panel's colour (and its picture, if any).
class ProceduralImage : public Image {
public:
    float cornerRadius = 16;
    float outlineWidth = 0;
    Color outlineColor = Color::Black();
    ENGINE_FIELDS_WITH_BASE(ProceduralImage, Image, cornerRadius, outlineWidth, outlineColor)

protected:
    Vector4 Shape(const engine::Rect& r) const override;
    Color OutlineColor() const override { return outlineColor; }
};

}  // namespace engine
