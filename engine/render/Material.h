#pragma once
#include "engine/core/EnumRange.h"
#include <map>
#include <memory>
#include <string>

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// How a material is drawn. Lit surfaces take the scene's light, ambient and fog;
// unlit ones show their colour as it is (fog still applies).
enum class ShaderKind { Lit, Unlit };
ENGINE_ENUM_RANGE(ShaderKind, Lit, Unlit)

// Surface look shared by every renderer that uses it. A renderer that needs its
// own look (a flashing enemy, a scrolling road) asks for a per-object copy.
class Material : public Asset {
public:
    Color color = Color::White();
    std::string mainTexture;  // content path of a PNG picture; empty for none
    Vector2 mainTextureOffset{0, 0};
    Vector2 mainTextureScale{1, 1};
    ShaderKind shader = ShaderKind::Lit;
    // Named shader properties, as scene content and the game set them.
    std::map<std::string, float> floats;
    std::map<std::string, Vector4> vectors;
    std::map<std::string, Color> colors;
    ENGINE_FIELDS(Material, color, mainTexture, mainTextureOffset, mainTextureScale, shader, floats, vectors, colors)
    // A picture that cannot be shown is told when the content is read.
    void CheckFields(FieldCheck& check);

    // "_Color" names the main colour; every other name is a stored property.
    void SetColor(const std::string& name, const Color& value);
    Color GetColor(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, const Vector4& value) { vectors[name] = value; }
    Vector4 GetVector(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    // "_MainTex" names the main texture.
    void SetTextureOffset(const std::string& name, const Vector2& offset);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureScale(const std::string& name, const Vector2& scale);

    // Drawn with blending after the opaque objects.
    bool IsTransparent() const { return color.a < 0.999f; }
    // A copy with its own name "<name> (Instance)".
    std::shared_ptr<Material> Clone() const;
};

}  // namespace engine
