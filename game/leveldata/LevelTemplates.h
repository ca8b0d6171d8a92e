#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace Tessarin::Tools::LevelEditor {

// Where the level flow and the layout loader find the object templates they
// name: by default the content templates ("Templates/Container" is
// content/Templates/Container.json); tests may put their own lookup in.
namespace LevelTemplates {
using Lookup = std::function<const engine::GameObject*(const std::string& name, std::string& error)>;
// The template's root object, or null with `error` saying why.
const engine::GameObject* Find(const std::string& name, std::string& error);
// Replaces the lookup; an empty one restores the content templates.
void SetLookup(Lookup lookup);
}  // namespace LevelTemplates

}  // namespace Tessarin::Tools::LevelEditor
