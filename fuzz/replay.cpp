// Replay files: any bytes as a recorded run, read by the loader that --replay uses.
#include <string>

#include "engine/run/FrameInput.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzz::Scratch() / "replay.jsonl";
    fuzz::WriteFile(file, data, size);
    engine::InputReplay replay;
    std::string error;
    replay.Load(file.string(), error);
    return 0;
}
