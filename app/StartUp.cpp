/*
 * Collects the font names used by the text components of a scene and of the asset database's
 * templates, each name once, and turns each font's atlas into texture levels. Templates must be
 * loaded before the call to be counted.
 */
#include "app/StartUp.h"

#include <set>
#include <string>

#include "engine/content/AssetDatabase.h"
#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace bombtrail {

namespace {
void NamedFonts(const engine::Scene& scene, std::set<std::string>& names) {
    for (const auto* text : scene.FindObjectsOfType<engine::Text>(true)) names.insert(text->font);
    for (const auto* label : scene.FindObjectsOfType<engine::TextMesh>(true)) names.insert(label->font);
}
}  // namespace

std::vector<engine::TextureLevels> MakeAheadOfTheFirstFrame(const engine::Scene& scene) {
    std::set<std::string> names;
    NamedFonts(scene, names);
    NamedFonts(engine::AssetDatabase::Instance().Templates(), names);
    std::vector<engine::TextureLevels> atlases;
    // A name that yields no font is skipped, so there may be fewer atlases than names.
    for (const auto& name : names)
        if (auto font = engine::Font::Get(name)) atlases.push_back(engine::TextureLevels::Of(font->Atlas()));
    return atlases;
}

}  // namespace bombtrail
