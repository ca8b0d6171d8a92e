#include "app/ContentCheck.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/RenderCheck.h"
#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/content/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/RemoteConfig.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/Settings.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"
#include "game/core/RunTally.h"
#include "game/core/Services.h"
#include "game/leveldata/LevelCheck.h"
#include "game/leveldata/LevelData.h"

using namespace engine;
namespace fs = std::filesystem;

namespace bombtrail {

namespace {

// Two seconds of play: long enough for every start-up step to have run.
constexpr int FramesPerCheck = 120;

// The check plays levels from a fresh, empty data folder of its own, so it
// neither reads nor changes what the player has stored.
class ScratchDataFolder {
public:
    ScratchDataFolder() : previous(DataFolder::Path()) {
        std::string pattern = (fs::temp_directory_path() / "bombtrail-check-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder in " + pattern);
        path = pattern;
        Settings::Close();
        DataFolder::Set(path);
        RemoteConfig::SetFile({});
    }
    ~ScratchDataFolder() {
        Settings::Close();
        DataFolder::Set(previous);
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    ScratchDataFolder(const ScratchDataFolder&) = delete;
    ScratchDataFolder& operator=(const ScratchDataFolder&) = delete;

private:
    fs::path previous, path;
};

class Checker {
public:
    void Files() {
        Tessarin::RegisterGameTypes();
        Add(CheckContentFiles({"Scenes", "Levels"}));
    }

    void Scenes() {
        std::vector<int> indices;
        {
            Runtime listing;
            Register(listing);
            for (int index = 0; index < 64; ++index)
                if (listing.HasScene(index)) indices.push_back(index);
        }
        for (int index : indices) {
            Fresh();
            Runtime rt;
            Register(rt);
            Play(rt, index, "scene " + std::to_string(index));
            ++scenes;
        }
    }

    void Levels() {
        for (const std::string& path : ContentFilesUnder("Levels")) {
            ++levels;
            std::shared_ptr<Tessarin::Tools::LevelEditor::LevelData> data;
            LogCapture log;
            try {
                data = Tessarin::Tools::LevelEditor::LoadLevelDataFile(path);
            } catch (const std::exception& e) {
                Add("", e.what());
            }
            AddLog("", log);
            if (!data) continue;
            Add(Tessarin::Tools::LevelEditor::CheckLevelLayout(*data, path + ".json"));
            PlayLevel(path);
        }
    }

    int Finish() const {
        for (const auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("%zu content files, %d scenes and %d levels checked: %zu problem%s\n",
                    ContentFilesUnder("").size(), scenes, levels, problems.size(), problems.size() == 1 ? "" : "s");
        return problems.empty() ? 0 : 1;
    }

private:
    void Add(const std::vector<std::string>& more) {
        for (const auto& p : more) Add("", p);
    }
    // A file shared by many scenes and levels is told once, where it is first met.
    void Add(const std::string& where, const std::string& problem) {
        for (const auto& said : raw)
            if (said.find(problem) != std::string::npos || problem.find(said) != std::string::npos) return;
        raw.push_back(problem);
        const bool named = where.empty() || problem.starts_with(where + ": ");
        problems.push_back(named ? problem : where + ": " + problem);
    }
    void AddLog(const std::string& where, const LogCapture& log) {
        for (const auto& e : log.Entries())
            if (e.level >= LogLevel::Warning) Add(where, e.message);
    }

    // Every scene the app can open, as the app registers them.
    static void Register(Runtime& rt) {
        InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        RegisterRenderCheck(rt);
    }

    static void Fresh() {
        Tessarin::Main::CORE::Clear();
        Tessarin::Main::RunTally::Reset();
        Assets::UnloadAll();
    }

    // "Levels/Level 7" as the game would start it: its number as the stored level counter.
    void PlayLevel(const std::string& path) {
        const std::string prefix = "Levels/Level ";
        std::string number = path.starts_with(prefix) ? path.substr(prefix.size()) : "";
        if (number.empty() || number.size() > 6 || number.find_first_not_of("0123456789") != std::string::npos)
            return;  // not a numbered level: the game never starts it on its own
        Fresh();
        ScratchDataFolder data;
        Tessarin::Main::Services::SetInt("LastLevel", std::stoi(number));
        Runtime rt;
        Register(rt);
        // A level that cannot be built says so in the log, which Play passes on.
        Play(rt, 1, path + ".json");
        Fresh();
    }

    // Loads the scene and runs it a little, telling every warning and error said meanwhile.
    void Play(Runtime& rt, int index, const std::string& what) {
        LogCapture log;
        try {
            rt.LoadSceneNow(index);
            for (int i = 0; i < FramesPerCheck; ++i) rt.Step(1.0f / 60.0f);
            // The entries further down the track wait for the runner: made now, each is checked as it starts.
            if (auto* levels = Tessarin::Main::CORE::LEVELMANAGER.Get()) {
                levels->MakeWholeLevel();
                rt.Step(1.0f / 60.0f);
            }
        } catch (const std::exception& e) {
            Add(what, e.what());
        }
        AddLog(what, log);
    }

    std::vector<std::string> problems;
    std::vector<std::string> raw;  // each problem as it was said, without where
    int scenes = 0, levels = 0;
};

}  // namespace

int CheckContent() {
    Debug::SetConsoleLevel(LogLevel::Error);
    Checker check;
    check.Files();
    {
        ScratchDataFolder data;
        check.Scenes();
    }
    check.Levels();
    return check.Finish();
}

}  // namespace bombtrail
