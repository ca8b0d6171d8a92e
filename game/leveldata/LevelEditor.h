#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/leveldata/LevelData.h"

namespace Tessarin::Tools::LevelEditor {

// Builds a level layout into objects under a parent transform. In the game the
// level flow sets LevelData and calls LoadData once per scene load; the save and
// clear confirmations serve the authoring tools.
class LevelEditor : public engine::Component {
public:
    bool SaveSure = false;
    bool ClearSure = false;
    std::shared_ptr<Tools::LevelEditor::LevelData> levelData;
    engine::Ref<engine::Transform> levelParent;

    ENGINE_FIELDS(LevelEditor, levelData, levelParent)

    const std::shared_ptr<Tools::LevelEditor::LevelData>& LevelData() const { return levelData; }
    void SetLevelData(std::shared_ptr<Tools::LevelEditor::LevelData> data) { levelData = std::move(data); }

    // Replaces everything under levelParent with the layout's objects. A missing
    // template or malformed parameter text stops the load with LevelLoadError
    // (file, entry index, problem); the entries before it stay.
    void LoadData();
    void Clear();

    void SaveDataSure();
    void NotSure();
    void SaveData();
    void ClearQuestion();
    void ClearNot();

private:
    void LoadEntry(const LevelObject& entry, size_t index);
    std::string FileName() const;
};

}  // namespace Tessarin::Tools::LevelEditor
