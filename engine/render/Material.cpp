/*
 * Gives a material's properties by name. The main colour and main texture have fields of their
 * own, each reached by two names, while other properties live in maps by type. Setting a property
 * creates it; reading a colour, float or vector that was never set throws.
 */
#include "engine/render/Material.h"

#include <stdexcept>

#include "engine/render/Picture.h"

namespace engine {

namespace {
bool IsMainColor(const std::string& name) { return name == "_Color" || name == "_BaseColor"; }
bool IsMainTexture(const std::string& name) { return name == "_MainTex" || name == "_BaseMap"; }

template <class Map>
const typename Map::mapped_type& Find(const Map& map, const std::string& name, const char* kind) {
    auto it = map.find(name);
    // Callers unsure whether a property was set can ask HasProperty first.
    if (it == map.end()) throw std::out_of_range("material has no " + std::string(kind) + " property \"" + name + "\"");
    return it->second;
}
}  // namespace

void Material::CheckFields(FieldCheck& check) {
    Pictures::Check(check, "mainTexture", mainTexture, "drawn in its colour alone");
}

void Material::SetColor(const std::string& name, const Color& value) {
    if (IsMainColor(name)) color = value;
    else colors[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    if (IsMainColor(name)) return color;
    return Find(colors, name, "colour");
}

float Material::GetFloat(const std::string& name) const { return Find(floats, name, "float"); }
Vector4 Material::GetVector(const std::string& name) const { return Find(vectors, name, "vector"); }

bool Material::HasProperty(const std::string& name) const {
    // The main names always count as present, even when no texture is set.
    return IsMainColor(name) || IsMainTexture(name) || floats.count(name) || vectors.count(name) ||
           colors.count(name);
}

void Material::SetTextureOffset(const std::string& name, const Vector2& offset) {
    if (IsMainTexture(name)) mainTextureOffset = offset;
    else vectors[name + "_ST"] = Vector4(vectors[name + "_ST"].x, vectors[name + "_ST"].y, offset.x, offset.y);
}

Vector2 Material::GetTextureOffset(const std::string& name) const {
    if (IsMainTexture(name)) return mainTextureOffset;
    auto it = vectors.find(name + "_ST");
    return it == vectors.end() ? Vector2(0, 0) : Vector2(it->second.z, it->second.w);
}

void Material::SetTextureScale(const std::string& name, const Vector2& scale) {
    if (IsMainTexture(name)) mainTextureScale = scale;
    else vectors[name + "_ST"] = Vector4(scale.x, scale.y, vectors[name + "_ST"].z, vectors[name + "_ST"].w);
}

std::shared_ptr<Material> Material::Clone() const {
    // The maps are copied by value, so changing the copy leaves the original as it was.
    auto copy = std::make_shared<Material>(*this);
    copy->SetPath(Path().empty() ? std::string("(Instance)") : Path() + " (Instance)");
    return copy;
}

}  // namespace engine
