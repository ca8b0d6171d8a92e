// A level layout, loaded through the real game scene: any bytes as the first
// level's layout file, then the game scene built from a fresh store and the
// level played by the built-in player to its end. A broken layout must end in
// the game's error message, and a layout that loads must play without a crash,
// a sanitizer report or a hang.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    fuzz::ContentCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteFile(fuzz::ContentCopy() / "Levels" / "Level 0.json", data, size);
    // The shipped levels are won in 40 to 110 s of game clock.
    fuzz::PlayGameScene(0, 150);
    return 0;
}
