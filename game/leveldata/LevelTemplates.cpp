#include "game/leveldata/LevelTemplates.h"

namespace Tessarin::Tools::LevelEditor::LevelTemplates {

namespace {
std::function<const engine::GameObject*(const std::string&)>& Lookup() {
    static std::function<const engine::GameObject*(const std::string&)> lookup;
    return lookup;
}
}  // namespace

const engine::GameObject* Find(const std::string& name) {
    auto& lookup = Lookup();
    return lookup ? lookup(name) : nullptr;
}

void SetLookup(std::function<const engine::GameObject*(const std::string&)> lookup) {
    Lookup() = std::move(lookup);
}

}  // namespace Tessarin::Tools::LevelEditor::LevelTemplates
