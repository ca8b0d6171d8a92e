#pragma once
#include "engine/core/EnumRange.h"
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace Tessarin::Tools::LevelEditor {
class LevelEditor;
}

namespace Tessarin::Main {

// Where the levels come from.
enum class LevelListTypes : int32_t {
    PrefabList = 0,            // an entry of levelPrefabs
    PrefabFromFolder = 1,      // "{levelFolderPath}/Level {i}" object template
    LevelAssetList = 2,        // an entry of levelAssets
    LevelAssetFromFolder = 3,  // "{SOFolderPath}/Level {i}" level layout
};
ENGINE_ENUM_RANGE(LevelListTypes, PrefabList, LevelAssetFromFolder)

// Chooses the level from the persisted level counter, creates it, starts it and
// ends it with a win or a loss.
class LevelManager : public engine::Component {
public:
    LevelListTypes LevelListType = LevelListTypes::PrefabList;
    // Object templates, by template name.
    std::vector<std::string> levelPrefabs;
    std::vector<std::shared_ptr<engine::Asset>> levelAssets;
    std::string levelFolderPath;
    // Filled at the start by listing levelFolderPath (see CountNumberedLevels), never from the scene.
    int32_t levelObjectCount = 0;
    std::string SOFolderPath;
    // Filled at the start by listing SOFolderPath.
    int32_t levelAssetCount = 0;
    bool customLevel = false;
    int32_t customLevelNo = 0;
    int32_t currentLevel = 0;
    int32_t startIndexAfterLoop = 0;

    engine::Event<> OnLevelLoad;
    engine::Event<> OnLevelStart;
    engine::Event<> OnLevelEnd;

    engine::Ref<engine::GameObject> currentLevelObject;
    std::shared_ptr<engine::Asset> currentSO;
    engine::Ref<Tools::LevelEditor::LevelEditor> LevelEditor;

    ENGINE_FIELDS(LevelManager, LevelListType, levelPrefabs, levelAssets, levelFolderPath, SOFolderPath, customLevel,
                  customLevelNo, startIndexAfterLoop)

    void Awake() override;
    void Start() override;
    // A level built from a layout grows as the runner goes: the entries it comes near are made.
    void Update() override;

    // Index into a source of `totalLevelNumber` levels for currentLevel: every
    // level once, then startIndexAfterLoop … n − 1 over and over.
    int GetLevelIndex(int totalLevelNumber);
    void SetCurrentLevelObject();
    void Initialize_Prefab();
    void Initialize_SO();
    // Counts the numbered levels of both folders (throws LevelLoadError for a gap).
    void GetLevelCount();

    // The name the running level's layout gives itself ("First Steps"); empty for none, or for a level made
    // from an object template.
    std::string LevelName() const;

    // Why the level could not be loaded (empty when it loaded). Such a level is
    // shown as an error, is never started, and a tap goes on to the next one.
    const std::string& LoadError() const { return loadError; }
    // Whether the level made has a finish zone to win it by (false before Start and with no level at all).
    bool HasFinishZone() const;
    // Past a level that could not be loaded: the counter moves on and the game scene loads again.
    void SkipBrokenLevel();
    // Makes every entry of the layout still waiting for the runner (the content
    // check builds each level whole); a broken one is reported as at the start.
    void MakeWholeLevel();
    // Wakes every dormant entry of the level at world z `z` or nearer (LevelEditor::WakeUpTo).
    void WakeUpTo(float z);

    // Does nothing for a level that could not be loaded.
    void StartGame();
    void FinishGame();
    void GameOver();
    void LevelUp();

private:
    void CountFolderLevels();
    void ReportLevelError(const std::string& message);
    template <class F>
    void GrowLevel(F&& grow);

    std::string loadError;
};

// The looping rule on its own: c is the counter, n the number of levels, s the
// first index of the repeating part (0 <= s < n, n >= 1, c >= 0).
int LoopedLevelIndex(int c, int n, int s);

// The number of levels in a content folder: files "Level 0.json", "Level 1.json"
// and on, in numeric order. A missing number below the highest is a
// LevelLoadError naming the missing file; other files are left out (with a
// warning for one that looks meant as a level).
int CountNumberedLevels(const std::string& folder);

}  // namespace Tessarin::Main
