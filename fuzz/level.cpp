// A level layout, loaded through the real game scene: any bytes as the first
// level's layout file, then the game scene built from a fresh store, the level
// started and played for a moment. A broken layout must end in the game's error
// message, never a crash or a hang.
#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/settings/Settings.h"
#include "fuzz/FuzzSupport.h"
#include "game/Game.h"
#include "game/core/CORE.h"
#include "game/core/LevelManager.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    fuzz::ContentCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(fuzz::ContentCopy() / "Levels" / "Level 0.json", data, size);
    Tessarin::Main::CORE::Clear();
    engine::Settings::DeleteAll();
    engine::Assets::UnloadAll();
    {
        engine::Runtime rt;
        engine::InstallSubsystems(rt);
        Tessarin::RegisterGame(rt);
        rt.LoadSceneNow(1);
        rt.Step(1.0f / 60.0f);
        if (Tessarin::Main::CORE::LEVELMANAGER) Tessarin::Main::CORE::LEVELMANAGER->StartGame();
        for (int i = 0; i < 20; ++i) rt.Step(1.0f / 30.0f);
    }
    Tessarin::Main::CORE::Clear();
    engine::Assets::UnloadAll();
    return 0;
}
