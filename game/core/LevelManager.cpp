/*
 * Chooses the level for the current counter, builds it, and takes it from start to win or loss.
 * Start counts the numbered files, picks a template or a layout and builds it; a LevelLoadError on
 * the way goes to ReportLevelError, and the loadError it sets keeps StartGame and GrowLevel from
 * going on. While the runner advances, Update lets the level editor make the entries still
 * waiting. StartGame enters a playing state, FinishGame and GameOver leave it, and both announce
 * the end before the state changes.
 */
#include "game/core/LevelManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/settings/Settings.h"
#include "game/core/CORE.h"
#include "game/core/FXManager.h"
#include "game/core/GameData.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/core/UIManager.h"
#include "game/leveldata/LevelCheck.h"
#include "game/leveldata/LevelEditor.h"
#include "game/leveldata/LevelTemplates.h"
#include "game/player/PlayerController.h"
#include "game/targets/HighScoreHandler.h"

namespace Tessarin::Main {

using Tools::LevelEditor::LevelData;
using Tools::LevelEditor::LevelLoadError;

// The first pass plays all n levels, later ones only s to n - 1. With n = 10 and s = 3, counter 9
// gives 9, 10 gives 3, 16 gives 9 and 17 gives 3 again. Needs c >= 0 and 0 <= s < n, or the
// remainder may divide by zero; GetLevelIndex sees to both.
int LoopedLevelIndex(int c, int n, int s) {
    if (c < n) return c % n;
    return s + (c - n) % (n - s);
}

void LevelManager::Awake() {
    LevelEditor = GetScene().FindObjectOfType<Tools::LevelEditor::LevelEditor>();
    CORE::LEVELMANAGER = this;
}

void LevelManager::Start() {
    // A custom level leaves the stored counter alone here; a win still raises that counter from
    // its own value, not from customLevelNo.
    currentLevel = customLevel ? GameData::ClampLevelCounter(customLevelNo, "LevelManager: customLevelNo")
                               : CORE::DATA->LastLevel();
    CORE::UI->SetLevelText(fmt::format("Level {}", currentLevel + 1));
    // Counting, choosing and building can each throw LevelLoadError, so all three share one
    // handler.
    try {
        CountFolderLevels();
        SetCurrentLevelObject();
        if (LevelListType == LevelListTypes::PrefabList || LevelListType == LevelListTypes::PrefabFromFolder)
            Initialize_Prefab();
        else
            Initialize_SO();
    } catch (const LevelLoadError& e) {
        ReportLevelError(e.what());
    }
    CORE::UI->ShowLevelTitle(currentLevel + 1, LevelName());
}

// The runner's own z decides; before the rig is made, or once it is gone, the level waits.
void LevelManager::Update() {
    if (!LevelEditor || !PlayerController::Instance) return;
    // Nothing is left to make or wake, so the finished level costs no more work per frame.
    if (LevelEditor->WaitingEntries() == 0 && LevelEditor->DormantEntries() == 0) return;
    float runnerZ = PlayerController::Instance->GetTransform().Position().z;
    GrowLevel([&] { LevelEditor->StreamTo(runnerZ); });
}

void LevelManager::WakeUpTo(float z) {
    if (LevelEditor && LevelEditor->DormantEntries() > 0) LevelEditor->WakeUpTo(z);
}

void LevelManager::MakeWholeLevel() {
    if (!LevelEditor) return;
    GrowLevel([&] { LevelEditor->LoadRest(); });
}

// Entries made in mid-level can be broken too, so they get the same handling as in Start. After
// the first error nothing more is made, or new entries would appear in a level already cleared.
template <class F>
void LevelManager::GrowLevel(F&& grow) {
    if (!loadError.empty()) return;
    try {
        grow();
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
    // Find returns null for both cases. If the name resolves to a file, the template exists but
    // could not be read, and that must not pass as merely missing.
    if (engine::Resources::Resolve(name, ".json")) throw LevelLoadError(error);
    engine::Debug::LogWarning("LevelManager: {}", error);
    return nullptr;
}
}  // namespace

// Needs at least one level, which the callers check first. The loop start is tested only once the
// counter has passed the last level: with 5 levels a start of 8 becomes 4, and level 4 then
// repeats.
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

// An empty list or folder leaves the choice null. The Initialize methods then return without
// building anything or invoking OnLevelLoad.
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

std::string LevelManager::LevelName() const {
    auto layout = std::dynamic_pointer_cast<LevelData>(currentSO);
    return layout ? layout->levelName : "";
}

void LevelManager::Initialize_Prefab() {
    if (!currentLevelObject) return;
    GetScene().Instantiate(*currentLevelObject);
    OnLevelLoad.Invoke();
}

void LevelManager::Initialize_SO() {
    if (!currentSO) return;
    auto layout = std::dynamic_pointer_cast<LevelData>(currentSO);
    LevelEditor->SetLevelData(layout);
    LevelEditor->LoadData();
    // A numbered level that could never be left is refused before it starts
    // (after the entries made, so a broken one is named first).
    if (LevelListType == LevelListTypes::LevelAssetFromFolder && layout) {
        const std::string& path = layout->Path();
        auto missing = Tools::LevelEditor::MissingForPlay(*layout, path.ends_with(".json") ? path : path + ".json");
        // Throwing here skips OnLevelLoad, so its listeners never hear of a level that is refused;
        // Start catches the error and has the entries cleared.
        if (!missing.empty()) throw LevelLoadError(missing.front());
    }
    OnLevelLoad.Invoke();
}

void LevelManager::GetLevelCount() {
    levelObjectCount = CountNumberedLevels(levelFolderPath);
    levelAssetCount = CountNumberedLevels(SOFolderPath);
}

// Counts only the folder in use, since a gap in the numbering throws and the other folder should
// not stop this level. GetLevelCount counts both.
void LevelManager::CountFolderLevels() {
    if (LevelListType == LevelListTypes::PrefabFromFolder) levelObjectCount = CountNumberedLevels(levelFolderPath);
    if (LevelListType == LevelListTypes::LevelAssetFromFolder) levelAssetCount = CountNumberedLevels(SOFolderPath);
}

// A template is searched for a HighScoreHandler; a layout passes only if MissingForPlay finds
// nothing missing. With neither chosen the answer is false.
bool LevelManager::HasFinishZone() const {
    if (const engine::GameObject* level = currentLevelObject.Get())
        return level->GetComponentInChildren<HighScoreHandler>(true) != nullptr;
    auto layout = std::dynamic_pointer_cast<LevelData>(currentSO);
    return layout && Tools::LevelEditor::MissingForPlay(*layout, "").empty();
}

void LevelManager::SkipBrokenLevel() {
    if (loadError.empty()) return;
    engine::Debug::Log("LevelManager: going on past level {}, which could not be loaded", currentLevel + 1);
    // The counter must go up before the reset, or the broken level would be chosen again.
    LevelUp();
    CORE::UI->ResetGame();
}

// SetInitials comes before the event so that money given by a listener counts as earned in this
// level. The state changes last, so listeners still see the one from before the start.
void LevelManager::StartGame() {
    if (!loadError.empty()) {
        engine::Debug::LogWarning("LevelManager: the level could not be loaded, so it does not start ({})", loadError);
        return;
    }
    // The level's earnings are counted from here on.
    CORE::DATA->SetInitials();
    CORE::FX->Play("OnStart");
    OnLevelStart.Invoke();
    GameData& data = *CORE::DATA;
    data.SetGameState(data.TutorialFinished() ? GameStates::OnGame : GameStates::Tutorial);
}

void LevelManager::FinishGame() {
    GameData& data = *CORE::DATA;
    // Makes a second call, or one after GameOver, do nothing, so the reward is paid once.
    if (!IsPlaying(data.gameState)) return;
    // The reward, the money and the next level are stored together or not at
    // all, and the level-completed report is written only once they are.
    engine::SettingsTransaction win;
    OnLevelEnd.Invoke();
    CORE::FX->Play("OnWin");
    float income = Services::GetFloat("INCOME", 1.0f);
    // With an INCOME of 1.5 and 20 money per level the reward is 30.
    int reward = GameData::MoneyAmount(income * static_cast<float>(data.MoneyValuePerLevel));
    data.AddMoney(reward);
    RunTally::moneyEarned.Add(reward);
    // Must come before LevelUp, because SetGameState reports the stored counter plus 1: with
    // counter 4 it reports level 5 as completed, and after LevelUp it would report 6.
    data.SetGameState(GameStates::Win);
    LevelUp();
    win.Commit();
}

// The counter stays as it is, so the next load brings the same level again; money earned on the
// way is kept.
void LevelManager::GameOver() {
    GameData& data = *CORE::DATA;
    if (!IsPlaying(data.gameState)) return;
    OnLevelEnd.Invoke();
    CORE::FX->Play("OnLose");
    data.SetGameState(GameStates::Fail);
}

// Raises the stored counter only. currentLevel keeps the level just played, which the end screen
// still names. At 999,999 the counter stays there, with a warning.
void LevelManager::LevelUp() {
    GameData& data = *CORE::DATA;
    data.SetLastLevel(data.LastLevel() + 1);
}

void LevelManager::ReportLevelError(const std::string& message) {
    loadError = message;
    engine::Debug::LogError("The level could not be loaded: {}", message);
    // Half a level is no level: what was built before the broken entry goes too.
    if (LevelEditor && LevelEditor->levelParent) LevelEditor->Clear();
    if (UIManager* ui = CORE::UI.Get())
        ui->ShowError(fmt::format("This level could not be loaded:\n{}\n\nTap to go on to the next level.", message));
}

namespace {
// N of a file named "Level N.json" (no sign, no leading zero), or -1.
int LevelNumber(const std::string& name, bool& looksLikeALevel) {
    constexpr std::string_view prefix = "Level ", suffix = ".json";
    looksLikeALevel = name.starts_with(prefix) && name.ends_with(suffix);
    if (!looksLikeALevel) return -1;
    // The subtraction cannot wrap: the prefix ends in a space and the suffix starts with a dot, so
    // they never overlap. "Level .json" leaves no digits and is refused.
    std::string_view digits(name.data() + prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return -1;
    int n = -1;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // from_chars accepts a minus sign and stops at the first foreign character, hence the extra
    // tests: "Level -3.json" and "Level 3b.json" both give -1, as does a number too large for int.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 0) return -1;
    return n;
}
}  // namespace

int CountNumberedLevels(const std::string& folder) {
    std::vector<int> numbers;
    for (const std::string& name : engine::Resources::FileNames(folder)) {
        bool looksLikeALevel = false;
        int n = LevelNumber(name, looksLikeALevel);
        if (n >= 0)
            numbers.push_back(n);
        else if (looksLikeALevel)
            engine::Debug::LogWarning("LevelManager: {}/{} is left out: level files are named \"Level N.json\", N = 0, "
                                      "1, 2 ... without leading zeros",
                                      folder, name);
    }
    // Once sorted, each number must equal its position. Files 0, 1 and 3 fail at position 2, and
    // the error names Level 2 as missing and Level 3 as the last.
    std::sort(numbers.begin(), numbers.end());
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != static_cast<int>(i))
            throw LevelLoadError(fmt::format("{}/Level {}.json is missing: the levels are numbered from 0 with no gaps, "
                                             "and the folder goes on to Level {}.json",
                                             folder, i, numbers.back()));
    if (numbers.empty()) engine::Debug::LogWarning("LevelManager: no level files (\"Level 0.json\"...) in \"{}\"", folder);
    return static_cast<int>(numbers.size());
}

}  // namespace Tessarin::Main
