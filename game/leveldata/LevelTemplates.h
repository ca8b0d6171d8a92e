#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace Tessarin::Tools::LevelEditor {

// Where the loader finds the object template a layout entry names.
namespace LevelTemplates {
// The template called `name`, or null when there is none.
const engine::GameObject* Find(const std::string& name);
// Replaces the lookup (the game points it at its content templates; tests at their own).
void SetLookup(std::function<const engine::GameObject*(const std::string&)> lookup);
}  // namespace LevelTemplates

}  // namespace Tessarin::Tools::LevelEditor
