// Content files: any bytes as a content file, loaded as an asset (template or
// data asset) and, when it is a scene, built into a scene whose objects then
// come to life. A bad file must give an error, never a crash or a hang.
#include "engine/Engine.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "game/Game.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    fuzz::ContentCopy();
    engine::RegisterEngineComponents();
    Tessarin::RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(fuzz::ContentCopy() / "Fuzz" / "Input.json", data, size);
    engine::Assets::UnloadAll();
    engine::Runtime rt;
    if (auto asset = engine::Assets::LoadAsset("Fuzz/Input")) {
        if (std::dynamic_pointer_cast<engine::ObjectTemplate>(asset)) engine::Assets::Instantiate("Fuzz/Input");
    } else {
        engine::Assets::LoadScene("Fuzz/Input", rt.ActiveScene());
    }
    engine::Assets::UnloadAll();
    return 0;
}
