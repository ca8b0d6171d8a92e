#include "game/core/LevelManager.h"

#include <algorithm>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "game/leveldata/LevelEditor.h"
#include "game/leveldata/LevelTemplates.h"

namespace Tessarin::Main {

using Tools::LevelEditor::LevelData;
using Tools::LevelEditor::LevelLoadError;

int LoopedLevelIndex(int c, int n, int s) {
    if (c < n) return c % n;
    return s + (c - n) % (n - s);
}

void LevelManager::Awake() {
    LevelEditor = GetScene().FindObjectOfType<Tools::LevelEditor::LevelEditor>();
    CORE::LEVELMANAGER = this;
}

void LevelManager::Start() {
    if (customLevel && customLevelNo < 0) {
        engine::Debug::LogWarning("LevelManager: customLevelNo {} is negative; playing level 0 instead", customLevelNo);
        currentLevel = 0;
    } else {
        currentLevel = customLevel ? customLevelNo : CORE::DATA->LastLevel();
    }
    CORE::UI->SetLevelText(fmt::format("Level {}", currentLevel + 1));
    try {
        SetCurrentLevelObject();
        if (LevelListType == LevelListTypes::PrefabList || LevelListType == LevelListTypes::PrefabFromFolder)
            Initialize_Prefab();
        else
            Initialize_SO();
    } catch (const LevelLoadError& e) {
        ReportLevelError(e.what());
    }
}

namespace {
// A missing template chooses nothing (with a warning); a broken one is an error to show.
engine::GameObject* FindTemplate(const std::string& name) {
    std::string error;
    const engine::GameObject* found = Tools::LevelEditor::LevelTemplates::Find(name, error);
    if (found) return const_cast<engine::GameObject*>(found);
    if (engine::Resources::Resolve(name, ".json")) throw LevelLoadError(error);
    engine::Debug::LogWarning("LevelManager: {}", error);
    return nullptr;
}
}  // namespace

int LevelManager::GetLevelIndex(int totalLevelNumber) {
    int n = totalLevelNumber;
    int c = currentLevel;
    if (c < 0) {
        engine::Debug::LogWarning("LevelManager: level counter {} is negative; using 0", c);
        c = 0;
    }
    int s = startIndexAfterLoop;
    if (c >= n && (s < 0 || s >= n)) {
        int clamped = std::clamp(s, 0, n - 1);
        engine::Debug::LogWarning("LevelManager: startIndexAfterLoop {} is outside 0..{}; using {}", s, n - 1,
                                  clamped);
        s = clamped;
    }
    return LoopedLevelIndex(c, n, s);
}

void LevelManager::SetCurrentLevelObject() {
    auto fromFolder = [](const std::string& folder, int index) { return fmt::format("{}/Level {}", folder, index); };
    switch (LevelListType) {
        case LevelListTypes::PrefabList: {
            int n = static_cast<int>(levelPrefabs.size());
            if (n < 1) return;
            currentLevelObject = FindTemplate(levelPrefabs[static_cast<size_t>(GetLevelIndex(n))]);
            return;
        }
        case LevelListTypes::PrefabFromFolder: {
            if (levelObjectCount < 1) return;
            currentLevelObject = FindTemplate(fromFolder(levelFolderPath, GetLevelIndex(levelObjectCount)));
            return;
        }
        case LevelListTypes::LevelAssetList: {
            int n = static_cast<int>(levelAssets.size());
            if (n < 1) return;
            currentSO = levelAssets[static_cast<size_t>(GetLevelIndex(n))];
            return;
        }
        case LevelListTypes::LevelAssetFromFolder: {
            if (levelAssetCount < 1) return;
            std::string path = fromFolder(SOFolderPath, GetLevelIndex(levelAssetCount));
            currentSO = Tools::LevelEditor::LoadLevelDataFile(path);
            if (!currentSO) engine::Debug::LogWarning("LevelManager: no level layout at \"{}\"", path);
            return;
        }
    }
}

void LevelManager::Initialize_Prefab() {
    if (!currentLevelObject) return;
    GetScene().Instantiate(*currentLevelObject);
    OnLevelLoad.Invoke();
}

void LevelManager::Initialize_SO() {
    if (!currentSO) return;
    LevelEditor->SetLevelData(std::dynamic_pointer_cast<LevelData>(currentSO));
    LevelEditor->LoadData();
    OnLevelLoad.Invoke();
}

void LevelManager::GetLevelCount() {
    auto count = [](const std::string& folder) {
        std::error_code ec;
        std::filesystem::path dir = engine::Resources::Root() / folder;
        int n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            if (entry.is_regular_file() && entry.path().extension() == ".json") ++n;
        return n;
    };
    levelObjectCount = count(levelFolderPath);
    levelAssetCount = count(SOFolderPath);
}

void LevelManager::StartGame() {
    // The level's earnings are counted from here on.
    CORE::DATA->SetInitials();
    CORE::FX->Play("OnStart");
    OnLevelStart.Invoke();
    GameData& data = *CORE::DATA;
    data.SetGameState(data.TutorialFinished() ? GameStates::OnGame : GameStates::Tutorial);
}

void LevelManager::FinishGame() {
    GameData& data = *CORE::DATA;
    if (!IsPlaying(data.gameState)) return;
    OnLevelEnd.Invoke();
    CORE::FX->Play("OnWin");
    float income = Services::GetFloat("INCOME", 1.0f);
    int reward = engine::RoundToInt(income * static_cast<float>(data.MoneyValuePerLevel));
    data.SetMoney(data.money + reward);
    data.SaveMoney();
    RunTally::moneyEarned.Add(reward);
    data.SetGameState(GameStates::Win);
    LevelUp();
}

void LevelManager::GameOver() {
    GameData& data = *CORE::DATA;
    if (!IsPlaying(data.gameState)) return;
    OnLevelEnd.Invoke();
    CORE::FX->Play("OnLose");
    data.SetGameState(GameStates::Fail);
}

void LevelManager::LevelUp() {
    GameData& data = *CORE::DATA;
    data.SetLastLevel(data.LastLevel() + 1);
}

void LevelManager::ReportLevelError(const std::string& message) {
    engine::Debug::LogError("The level could not be loaded: {}", message);
    if (UIManager* ui = CORE::UI.Get()) ui->ShowError(message);
}

}  // namespace Tessarin::Main
