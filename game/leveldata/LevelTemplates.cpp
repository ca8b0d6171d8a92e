/*
 * Resolves template names through a replaceable lookup, going to the asset database while none is
 * set.
 */
#include "game/leveldata/LevelTemplates.h"

#include "engine/content/AssetDatabase.h"

namespace Tessarin::Tools::LevelEditor::LevelTemplates {

namespace {
Lookup& Current() {
    // Built on first use, so it is ready even if called during static initialisation.
    static Lookup lookup;
    return lookup;
}

const engine::GameObject* FromContent(const std::string& name, std::string& error) {
    auto tmpl = engine::AssetDatabase::Instance().LoadTemplate(name, error);
    return tmpl ? tmpl->Root() : nullptr;
}
}  // namespace

const engine::GameObject* Find(const std::string& name, std::string& error) {
    error.clear();
    const engine::GameObject* found = Current() ? Current()(name, error) : FromContent(name, error);
    // A lookup that fails silently still yields a message for the caller's exception.
    if (!found && error.empty()) error = "no object template \"" + name + "\"";
    return found;
}

void SetLookup(Lookup lookup) { Current() = std::move(lookup); }

}  // namespace Tessarin::Tools::LevelEditor::LevelTemplates
