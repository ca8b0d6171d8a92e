#include "game/leveldata/LevelEditor.h"

#include <fmt/format.h>

#include "engine/content/Records.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/leveldata/ILevelObject.h"
#include "game/leveldata/LevelTemplates.h"

namespace Tessarin::Tools::LevelEditor {

void LevelEditor::LoadData() {
    if (!levelData) return;
    Clear();
    for (size_t i = 0; i < levelData->levelObjects.size(); ++i) LoadEntry(levelData->levelObjects[i], i);
}

void LevelEditor::LoadEntry(const LevelObject& entry, size_t index) {
    auto fail = [&](const std::string& problem) {
        return LevelLoadError(fmt::format("{}: entry {} (\"{}\"): {}", FileName(), index, entry.Object, problem));
    };
    std::string error;
    const engine::GameObject* original = LevelTemplates::Find(entry.Object, error);
    if (!original) throw fail(error);

    engine::GameObject& copy = GetScene().Instantiate(*original, &*levelParent);
    copy.SetName(original->Name());
    // Parameters go in before activation and placement: they see the template's
    // placement and reach entries stored inactive.
    if (auto* levelObject = copy.GetComponentInChildren<ILevelObject>(false)) {
        try {
            engine::Records::Place place(fmt::format("{}: entry {} (\"{}\")", FileName(), index, entry.Object));
            levelObject->LoadParameters(entry.ParametersJSON);
        } catch (const std::exception& e) {
            throw fail(std::string("parameters could not be read: ") + e.what());
        }
    }
    copy.SetActive(entry.ActiveSelf);
    engine::Transform& t = copy.GetTransform();
    entry.RootTransfrom.ApplyTo(t);
    if (t.ChildCount() > 0) entry.ChildTransfrom.ApplyTo(*t.GetChild(0));
}

std::string LevelEditor::FileName() const {
    const std::string& path = levelData->Path();
    return path.empty() ? "level layout" : path.ends_with(".json") ? path : path + ".json";
}

void LevelEditor::Clear() {
    ClearSure = false;
    engine::Transform& parent = *levelParent;
    while (parent.ChildCount() > 0) GetScene().DestroyImmediate(parent.GetChild(0)->GetGameObject());
}

void LevelEditor::SaveDataSure() {
    SaveSure = true;
    ClearSure = false;
}
void LevelEditor::NotSure() { SaveSure = false; }
// Writing a layout belongs to the authoring tools; the game only confirms.
void LevelEditor::SaveData() { SaveSure = false; }
void LevelEditor::ClearQuestion() {
    SaveSure = false;
    ClearSure = true;
}
void LevelEditor::ClearNot() { ClearSure = false; }

}  // namespace Tessarin::Tools::LevelEditor
